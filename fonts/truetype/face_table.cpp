/*
 * Finds installed TrueType faces by names such as "TimesNewRoman,Bold". The first lookup
 * enumerates the families; the callback for a family enumerates its styles, and the callback for a
 * style adds the face to the table of gTrueTypeServer. The callbacks reach the table through that
 * global, so a lookup sees their faces only in the running server's own table.
 */
#include "fonts/truetype/face_table.h"

#include <vern/fonts/truetype.h>

#include "fonts/truetype/server_state.h"
#include "platform/gdi/log_font.h"

namespace vern::fonts {
namespace {

enum StyleBit : uint8_t { kRegular = 0x1, kItalic = 0x2, kBold = 0x4 };

// kRegular appears only when neither other bit is set, which the test for a family's missing
// styles relies on.
uint8_t styleOf(const VernLogFont& font) {
    const uint8_t style = (gdi::isBold(font.weight) ? kBold : 0) | (font.italic ? kItalic : 0);
    return style ? style : uint8_t{kRegular};
}

std::string_view suffixOf(uint8_t style) {
    switch (style) {
    case kBold: return ",Bold";
    case kItalic: return ",Italic";
    case kBold | kItalic: return ",BoldItalic";
    default: return "";
    }
}

}  // namespace

String withoutSpaces(std::string_view name) {
    String joined(name);
    std::erase(joined, ' ');
    return joined;
}

const VernLogFont* FaceTable::find(std::string_view name) {
    if (!isListed_) {
        gdi::enumFontFamilies(nullptr, TrueTypeFontFamilyEnum, nullptr);
        // Set after the enumeration, so one that raises is tried again, while one that finds
        // nothing is not repeated.
        isListed_ = true;
    }
    // Faces are kept under their family's name without its spaces, as most documents write it ("TimesNewRoman"); a
    // name that keeps the spaces ("Times New Roman", escaped in the file) means the same face.
    const auto found = name.find(' ') == name.npos ? faces_.find(name) : faces_.find(withoutSpaces(name));
    return found == faces_.end() ? nullptr : &found->second;
}

// The bold italic face of "Times New Roman" gets the key "TimesNewRoman,BoldItalic"; a regular
// face gets the bare family name.
void FaceTable::add(const VernLogFont& font) {
    faces_.try_emplace(withoutSpaces(gdi::familyOf(font)).append(suffixOf(styleOf(font))), font);
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

int32_t TrueTypeFontEnum(const VernLogFont* font, const void*, uint32_t type, void* styles) {
    // Fonts passed over also answer 1, because 0 from a GDI enumeration callback would end the
    // listing.
    if (!gTrueTypeServer || !(type & kVernTrueTypeFont)) return 1;
    // `styles` is null for made-up faces, which must not count as installed styles.
    if (styles) *static_cast<uint8_t*>(styles) |= styleOf(*font);
    entry([&] { gTrueTypeServer->faces.add(*font); });
    return 1;
}

int32_t TrueTypeFontFamilyEnum(const VernLogFont* font, const void* metrics, uint32_t type, void* dc) {
    if (!gTrueTypeServer || !(type & kVernTrueTypeFont)) return 1;
    entry([&] {
        const std::string_view family = gdi::familyOf(*font);
        uint8_t styles = 0;
        gdi::enumFonts(static_cast<HDC>(dc), family, TrueTypeFontEnum, &styles);
        // The bits of all the family's faces are gathered here. Regular and bold give 0x1 | 0x4 =
        // 0x5, so nothing is made up; only a family with nothing but regular faces gets the other
        // three styles.
        if (styles != kRegular) return;
        for (const VernLogFont& madeUp :
             {gdi::makeLogFont(family, font->weight, true), gdi::makeLogFont(family, gdi::kBoldWeight, false),
              gdi::makeLogFont(family, gdi::kBoldWeight, true)})
            TrueTypeFontEnum(&madeUp, metrics, type, nullptr);
    });
    return 1;
}
