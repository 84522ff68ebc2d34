// The glyph names that the engine knows by heart: encodings and the pairs of upper and lower case.
#pragma once

#include <array>
#include <span>

#include "fontengine/glyph_names.h"

namespace vern::fontengine {

// The glyph name of a code in StandardEncoding; null for a code that has none.
const char* standardEncodingName(int code);

// Where the host's own encoding has the standard Latin glyphs. A font that says StandardEncoding
// is shown through these codes; in a default-made table no glyph has one.
class StandardNames {
public:
    StandardNames() = default;

    // `hostNames` is indexed by code and may hold nulls; nothing of it is kept.
    explicit StandardNames(std::span<const char* const> hostNames);

    // Empty when the host has no standard glyph at the code.
    std::string_view nameOf(uint8_t code) const { return names_[code]; }

private:
    std::array<std::string_view, 256> names_{};
};

// One entry a glyph: its partner in the other case, or the glyph itself.
using CaseMap = Vector<GlyphIndex>;

// Sends each lower-case glyph to its capital.
CaseMap T1CaseMapBuild(const T1NameHash& names);

// Sends each capital to its lower-case glyph.
CaseMap T1CaseMapUpper(const T1NameHash& names);

}  // namespace vern::fontengine
