#include "platform/gdi/fonts/typeface.h"

#include <freetype/ttnameid.h>
#include <freetype/tttags.h>

#include "platform/gdi/fonts/host_characters.h"

namespace vern::gdi {
namespace {

constexpr FT_ULong kSymbolPage = 0xF000;
constexpr int kAnyEncoding = -1;
constexpr std::string_view kNotdef = ".notdef";

// Beyond this many pixels to the em, fitting changes nothing that can be seen.
constexpr int kLargestFittedEm = 1024;

// A program that has only a Macintosh map numbers its characters above ASCII in the Macintosh character set.
constexpr std::u16string_view kMacintoshUpperHalf =
    u"ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø¿¡¬√ƒ≈∆«»…\u00A0ÀÃÕŒœ–—“”‘’÷◊ÿŸ⁄€‹›ﬁﬂ‡·‚„‰ÂÊÁËÈÍÎ"
    u"ÏÌÓÔ\uF8FFÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇ";
static_assert(kMacintoshUpperHalf.size() == 128);
constexpr FT_ULong kNoMacintoshCode = 0;

constexpr FT_ULong macintoshCodeOf(FT_ULong code) {
    constexpr FT_ULong kFirst = 0x80;
    if (code < kFirst) return code;
    const size_t place = kMacintoshUpperHalf.find(char16_t(characterOfHostCode(uint8_t(code))));
    return place == kMacintoshUpperHalf.npos ? kNoMacintoshCode : kFirst + place;
}

}  // namespace

std::shared_ptr<Typeface> Typeface::openFile(const std::string& path) {
    auto typeface = std::make_shared<Typeface>();
    return typeface->open({.flags = FT_OPEN_PATHNAME, .pathname = const_cast<char*>(path.c_str())}) ? typeface
                                                                                                    : nullptr;
}

std::shared_ptr<Typeface> Typeface::openCopyOf(std::span<const uint8_t> program, const CodeNaming& naming) {
    auto typeface = std::make_shared<Typeface>();
    typeface->meaning_ = naming.meaning;
    typeface->program_.assign(program.begin(), program.end());
    const FT_Open_Args source{
        .flags = FT_OPEN_MEMORY, .memory_base = typeface->program_.data(), .memory_size = FT_Long(program.size())};
    return typeface->open(source, naming) ? typeface : nullptr;
}

Typeface::~Typeface() {
    if (face_) freeType_->FT_Done_Face(face_);
}

bool Typeface::open(const FT_Open_Args& source, const CodeNaming& naming) {
    face_ = freeType_ ? freeType_->openFace(source) : nullptr;
    return face_ && hasOutlines() && mapCodes(naming);
}

// FreeType passes over a table that is cut short, and would take such a font for one whose glyphs are all blank.
bool Typeface::hasOutlines() const {
    FT_ULong size = 0;
    return FT_IS_SCALABLE(face_) && unitsPerEm() > 0 &&
           freeType_->FT_Load_Sfnt_Table(face_, TTAG_glyf, 0, nullptr, &size) == 0;
}

bool Typeface::selectCharMap(int platform, int encoding) {
    for (const FT_CharMap map : std::span(face_->charmaps, size_t(face_->num_charmaps))) {
        // FreeType makes up a Unicode map from the glyphs' names, which a subset's codes do not follow.
        if (freeType_->FT_Get_CMap_Format(map) < 0) continue;
        if (map->platform_id == platform && (encoding == kAnyEncoding || map->encoding_id == encoding) &&
            freeType_->FT_Set_Charmap(face_, map) == 0)
            return true;
    }
    return false;
}

bool Typeface::mapCodes(const CodeNaming& naming) {
    if (meaning_ == CodeMeaning::Symbols && mapOwnCodes(naming.glyphNames)) return true;
    if (meaning_ == CodeMeaning::Characters && mapNamedCharacters(naming)) return true;
    const auto glyphOf = [&](FT_ULong character) { return freeType_->FT_Get_Char_Index(face_, character); };
    const auto asText = [&](FT_ULong code) { return glyphOf(characterOfHostCode(uint8_t(code))); };
    // Some producers leave their symbols at the bare codes.
    const auto asSymbol = [&](FT_ULong code) {
        const FT_UInt glyph = glyphOf(kSymbolPage + code);
        return glyph ? glyph : glyphOf(code);
    };
    // A symbolic program without a symbol map reads the document's codes in its Macintosh map as they stand.
    const auto asMacintoshText = [&](FT_ULong code) {
        if (meaning_ == CodeMeaning::Symbols) return glyphOf(code);
        const FT_ULong macintoshCode = macintoshCodeOf(code);
        return code == 0 || macintoshCode != kNoMacintoshCode ? glyphOf(macintoshCode) : 0;
    };
    const auto mapThrough = [&](int platform, int encoding, auto lookUp) {
        if (!selectCharMap(platform, encoding)) return false;
        for (size_t code = 0; code < glyphs_.size(); ++code) glyphs_[code] = lookUp(code);
        return true;
    };
    return mapThrough(TT_PLATFORM_MICROSOFT, TT_MS_ID_UNICODE_CS, asText) ||
           mapThrough(TT_PLATFORM_MICROSOFT, TT_MS_ID_SYMBOL_CS, asSymbol) ||
           mapThrough(TT_PLATFORM_MACINTOSH, TT_MAC_ID_ROMAN, asMacintoshText) ||
           mapThrough(TT_PLATFORM_APPLE_UNICODE, kAnyEncoding, asText);
}

// A symbol map puts its glyphs at 0xF000 and up, but some producers leave them at the bare codes, and some fill only
// the Macintosh map.
bool Typeface::mapOwnCodes(const char* const* glyphNames) {
    if (!selectCharMap(TT_PLATFORM_MICROSOFT, TT_MS_ID_SYMBOL_CS)) return false;
    const auto fillMissing = [&](FT_ULong first) {
        for (size_t code = 0; code < glyphs_.size(); ++code) {
            if (!glyphs_[code]) glyphs_[code] = freeType_->FT_Get_Char_Index(face_, first + code);
        }
    };
    fillMissing(kSymbolPage);
    fillMissing(0);
    if (selectCharMap(TT_PLATFORM_MACINTOSH, TT_MAC_ID_ROMAN)) fillMissing(0);
    findMissingByName(glyphNames);
    readsOwnCodes_ = true;
    return true;
}

// The document names characters that host codes cannot carry, so the program reads the document's codes itself, each
// as the character that its name means, in its Unicode map.
bool Typeface::mapNamedCharacters(const CodeNaming& naming) {
    if (!naming.characters || !selectCharMap(TT_PLATFORM_MICROSOFT, TT_MS_ID_UNICODE_CS)) return false;
    for (size_t code = 0; code < glyphs_.size(); ++code) {
        const char32_t character = naming.characters[code];
        glyphs_[code] = character ? freeType_->FT_Get_Char_Index(face_, character) : 0;
    }
    findMissingByName(naming.glyphNames);
    readsOwnCodes_ = true;
    return true;
}

// A code that no map has may still name its glyph, as a program's table of glyph names knows it.
void Typeface::findMissingByName(const char* const* glyphNames) {
    if (!glyphNames || !FT_HAS_GLYPH_NAMES(face_)) return;
    for (size_t code = 0; code < glyphs_.size(); ++code) {
        const char* name = glyphNames[code];
        if (glyphs_[code] || !name || std::string_view(name) == kNotdef) continue;
        glyphs_[code] = freeType_->FT_Get_Name_Index(face_, name);
    }
}

std::string_view Typeface::postScriptName() const {
    const char* name = freeType_->FT_Get_Postscript_Name(face_);
    return name ? name : "";
}

FT_GlyphSlot Typeface::load(uint8_t code, FT_Int32 flags) {
    if (freeType_->FT_Load_Glyph(face_, glyphs_[code], flags | FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT) != 0)
        return nullptr;
    return face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face_->glyph : nullptr;
}

FT_GlyphSlot Typeface::loadDesign(uint8_t code) { return load(code, FT_LOAD_NO_SCALE); }

FT_GlyphSlot Typeface::loadFitted(uint8_t code, int width, int height) {
    // Setting a size runs the font's control program again, even when it is the same size.
    const FT_Size_Metrics& size = face_->size->metrics;
    if ((size.x_ppem != width || size.y_ppem != height) &&
        freeType_->FT_Set_Pixel_Sizes(face_, FT_UInt(width), FT_UInt(height)) != 0)
        return nullptr;

    // Instructions are written for square pixels: on others they clog diagonal strokes.
    const bool canFit = width == height && height <= kLargestFittedEm;
    // A subset may have lost the functions that its glyphs call.
    const FT_GlyphSlot fitted = canFit ? load(code, FT_LOAD_TARGET_MONO) : nullptr;
    return fitted ? fitted : load(code, FT_LOAD_NO_HINTING);
}

}  // namespace vern::gdi
