#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/fonts/face.h"
#include "platform/gdi/fonts/freetype.h"

namespace vern::gdi {

// An open TrueType font, whose glyphs are known by one-byte codes.
class Typeface {
public:
    // Null unless the font is sound, and has outlines and a character map that we can use.
    static std::shared_ptr<Typeface> openFile(const std::string& path);
    // A program whose codes are symbols, or are read as the characters that `naming` gives, finds a code that its
    // maps lack by the name that the document gives it.
    static std::shared_ptr<Typeface> openCopyOf(std::span<const uint8_t> program, const CodeNaming& naming);

    Typeface() = default;
    Typeface(const Typeface&) = delete;
    ~Typeface();

    const FreeType& freeType() const { return *freeType_; }
    int unitsPerEm() const { return face_->units_per_EM; }
    bool isItalic() const { return face_->style_flags & FT_STYLE_FLAG_ITALIC; }
    // Empty when the font gives none.
    std::string_view postScriptName() const;
    bool hasGlyph(uint8_t code) const { return glyphs_[code] != 0; }
    // Whether the document's codes reach the glyphs as they stand, through the symbol map or the characters that
    // the document names, and not translated into host codes.
    bool readsOwnCodes() const { return readsOwnCodes_; }

    // Each answers null for a damaged glyph. The caller may change the outline, which lasts until the next load.
    // In font units:
    FT_GlyphSlot loadDesign(uint8_t code);
    // In 64ths of a pixel, for an em of that many pixels each way, and fitted to the grid where that helps:
    FT_GlyphSlot loadFitted(uint8_t code, int width, int height);

private:
    bool open(const FT_Open_Args& source, const CodeNaming& naming = {});
    bool hasOutlines() const;
    bool mapCodes(const CodeNaming& naming);
    bool mapOwnCodes(const char* const* glyphNames);
    bool mapNamedCharacters(const CodeNaming& naming);
    void findMissingByName(const char* const* glyphNames);
    bool selectCharMap(int platform, int encoding);
    FT_GlyphSlot load(uint8_t code, FT_Int32 flags);

    std::shared_ptr<const FreeType> freeType_ = FreeType::acquire();
    std::vector<uint8_t> program_;  // of a font that has no file
    FT_Face face_ = nullptr;
    std::array<FT_UInt, 256> glyphs_{};
    CodeMeaning meaning_ = CodeMeaning::Characters;
    bool readsOwnCodes_ = false;
};

}  // namespace vern::gdi
