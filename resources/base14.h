// Metrics of the fourteen fonts that every viewer has. The tables are written at build time by tools/base14_metrics.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vern::resources {

// All lengths are in thousandths of an em.
struct Base14Font {
    struct Glyph {
        uint16_t name;  // offset into the pool of names that all the fonts share
        int16_t width;
    };

    std::string_view name;
    int32_t flags;  // as in a font descriptor
    int16_t left, top, right, bottom;
    int16_t missingWidth, stemV, stemH, capHeight, xHeight, ascent, descent, leading, maxWidth, avgWidth, italicAngle;
    uint8_t firstCode;
    // By the code under which the font shows a glyph when it is not re-encoded: for a text font, the host code.
    std::array<int16_t, 256> widthByCode;
    // Sorted by name. A fixed-pitch font needs none.
    std::span<const Glyph> glyphs;

    // A name that spells a character's number, which the font lacks, has the width of the glyph that draws it: the
    // one of the character's usual name.
    std::optional<int16_t> widthOf(std::string_view glyphName) const;
};

// The font of that name, or of the Windows name that stands for it, such as "Arial,Bold". Null for any other.
const Base14Font* findBase14Font(std::string_view name);

}  // namespace vern::resources
