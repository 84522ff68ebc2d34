// A loaded font, as all of its instances share it.
#pragma once

#include <cstdint>
#include <string_view>

#include "fontengine/loaded_font.h"
#include "fontengine/mmmparse.h"

namespace vern::fontengine {

// Stands for a set of glyph shapes in the caches: instances with the same key draw each glyph alike.
// No key is given twice, so nothing needs to be purged when a font goes.
using T1InstKey = uint32_t;

T1InstKey T1InstKeyNew();

struct T1FontRec {
    T1FontRec(std::string_view fontName, LoadedFont&& loaded) : name(fontName), font(std::move(loaded)) {}

    // 0 for a font with a single master.
    int axisCount() const { return font.blend() ? font.blend()->axisCount : 0; }

    String name;
    LoadedFont font;
    T1InstKey key = T1InstKeyNew();  // of its plain instances

    // Only the substitution fonts have these.
    T1SubstWidths widths;
    CaseMap capitals;
};

}  // namespace vern::fontengine
