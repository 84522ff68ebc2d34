// A font program in memory. Nothing in it changes once it is loaded.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fontengine/blend.h"
#include "fontengine/font_desc.h"
#include "fontengine/glyph_names.h"
#include "fontengine/standard_names.h"
#include "support/bytes.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

// A decrypted glyph program or subroutine, valid as long as its font. It may end anywhere.
using CharString = Bytes;

using CodeMap = std::array<GlyphIndex, 256>;

class LoadedFont {
public:
    const T1FontDesc& desc() const { return desc_; }

    // Null for a font without multiple-master keys.
    const T1BlendRec* blend() const { return blend_.get(); }

    // At least 1. Every glyph index that this class answers is below it.
    GlyphIndex glyphCount() const { return static_cast<GlyphIndex>(glyphs_.size()); }

    // Glyph 0 stands in when the font has no .notdef.
    GlyphIndex notdef() const { return notdef_; }

    const T1NameHash& names() const { return names_; }
    GlyphIndex glyphNamed(std::string_view name) const { return names_.find(name, notdef_); }

    // The glyph that a code names in StandardEncoding, as the parts of an accented glyph are given.
    GlyphIndex glyphOfStandardCode(int code) const {
        const char* name = standardEncodingName(code);
        return name ? glyphNamed(name) : notdef_;
    }

    // The font's own encoding; a code without a glyph gives .notdef.
    const CodeMap& codeMap() const { return codeMap_; }
    bool usesStandardEncoding() const { return usesStandardEncoding_; }

    // Empty for an index that the font does not have, or never defined.
    CharString charString(GlyphIndex glyph) const { return programAt(glyphs_, glyph); }
    CharString subr(int32_t index) const { return programAt(subrs_, static_cast<uint32_t>(index)); }
    int32_t subrCount() const { return static_cast<int32_t>(subrs_.size()); }

    // The font's own UniqueID, or one that the loader made up.
    uint32_t uniqueID() const { return uniqueID_; }

    // The name under which the program defines the font. May be empty.
    const String& fontName() const { return fontName_; }

    Fixed italicAngle() const { return italicAngle_; }
    Fixed underlinePosition() const { return underlinePosition_; }
    Fixed underlineThickness() const { return underlineThickness_; }

    // Bytes of heap that the font holds.
    size_t memoryUse() const;

private:
    friend class LoadClient;

    struct Extent {
        uint32_t offset = 0, length = 0;
    };

    CharString programAt(const Vector<Extent>& table, size_t index) const {
        if (index >= table.size()) return {};
        return {programs_.get() + table[index].offset, table[index].length};
    }

    T1FontDesc desc_;
    String fontName_;
    Owned<T1BlendRec> blend_;
    Block<uint8_t[]> programs_;
    size_t programsSize_ = 0;
    Vector<Extent> glyphs_;
    Vector<Extent> subrs_;
    T1NameHash names_;
    CodeMap codeMap_{};
    GlyphIndex notdef_ = 0;
    bool usesStandardEncoding_ = false;
    uint32_t uniqueID_ = 0;
    Fixed italicAngle_ = 0;
    Fixed underlinePosition_ = 0;
    Fixed underlineThickness_ = 0;
};

}  // namespace vern::fontengine
