// What the names in a content stream stand for.
#pragma once

#include <bitset>

#include "support/memory/hash_map.h"

namespace vern::content {

class Machine;

// The named entry of one category, from the nearest Resources of `dict` or its Parents that has that category.
OvoObj PDDictGetInheritedResource(OvoObj dict, KSAtom category, KSAtom name);

// The resources of one content, which serve its forms, patterns and glyphs too, and what has been made of them.
struct PDContentResCache {
    struct NamedFont {
        KSAtom name;
        PDFont font;
    };

    // The resource of that category and name; null when there is no such entry.
    OvoObj find(KSAtom category, KSAtom name) const;

    OvoObj owner{};       // the page's dictionary, or the stream that is being run by itself
    OvoObj dictionary{};  // asked before the owner's Resources; may be null

    OvoObj defaultGray{};
    OvoObj defaultRGB{};

    Vector<NamedFont> fonts;  // in the order of their first use
    HashMap<KSAtom, PDFont> fontsByName;
    HashSet<KSAtom> patterns;  // those found to be sound
    // The codes shown in each Type 3 font, during a pass that collects them.
    HashMap<PDFont, std::bitset<256>> type3Codes;
};

// The font of that name. One that is missing or unusable is reported, once, and Helvetica stands in for it.
PDFont PDContentFindFont(Machine& machine, KSAtom name);

}  // namespace vern::content
