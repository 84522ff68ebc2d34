#include "resources/base14.h"

#include <algorithm>

#include "resources/numbered_glyphs.h"

namespace vern::resources {
namespace {

// Defines kGlyphNamePool and kFonts.
#include "resources/base14_tables.inc"

// The other names of the first twelve of kFonts.
constexpr std::string_view kWindowsNames[] = {
    "CourierNew",    "CourierNew,Italic",    "CourierNew,Bold",    "CourierNew,BoldItalic",
    "Arial",         "Arial,Italic",         "Arial,Bold",         "Arial,BoldItalic",
    "TimesNewRoman", "TimesNewRoman,Italic", "TimesNewRoman,Bold", "TimesNewRoman,BoldItalic",
};

std::string_view nameOf(const Base14Font::Glyph& glyph) { return &kGlyphNamePool[glyph.name]; }

}  // namespace

std::optional<int16_t> Base14Font::widthOf(std::string_view glyphName) const {
    const auto widthNamed = [&](std::string_view name) -> std::optional<int16_t> {
        const auto glyph = std::partition_point(glyphs.begin(), glyphs.end(),
                                                [&](const Glyph& candidate) { return nameOf(candidate) < name; });
        if (glyph == glyphs.end() || nameOf(*glyph) != name) return std::nullopt;
        return glyph->width;
    };
    if (const auto width = widthNamed(glyphName)) return width;
    const std::string_view plain = plainGlyphName(glyphName);
    return plain == glyphName ? std::nullopt : widthNamed(plain);
}

const Base14Font* findBase14Font(std::string_view name) {
    for (size_t i = 0; i < std::size(kFonts); ++i) {
        if (name == kFonts[i].name || (i < std::size(kWindowsNames) && name == kWindowsNames[i])) return &kFonts[i];
    }
    return nullptr;
}

}  // namespace vern::resources
