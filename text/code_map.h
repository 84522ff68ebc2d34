// From the codes of a font, by way of their glyph names, to the one encoding in which a finder writes its words.
#pragma once

#include <array>
#include <string_view>

#include "support/bytes.h"
#include "support/memory/hash_map.h"
#include "text/word.h"

namespace vern::text {

// What one code of a font means.
struct Glyph {
    bool isLigature() const { return ligatureNumber != 0; }
    std::string_view ligature() const;

    WordChar output{kPDCharUnclassified, 0};  // unless it is a ligature
    uint8_t ligatureNumber = 0;
    bool isBlank = false;     // a space, or a carriage return that the font leaves free
    bool isLineFeed = false;  // one that the font leaves free: never the last thing seen of a run
    bool isPunctuation = false;
    // It is named, but has no letter in the words' character set: its code stands in, as the wrong letter, or its
    // letter without the accent that the set lacks.
    bool isUnspelled = false;
};

struct CodeMap {
    const Glyph& operator[](uint8_t code) const { return glyphs[code]; }
    Glyph& operator[](uint8_t code) { return glyphs[code]; }

    std::array<Glyph, 256> glyphs;
    bool hasUnspelled = false;  // whether some glyph is
};

// Logs the font once for its document if one of these codes has a glyph that is unspelled.
void logUnspelled(PDFontRec& font, const CodeMap& map, Bytes codes);

// A finder's code maps, each made when it is first needed, and shared by the fonts that name their glyphs alike.
class CodeMaps {
public:
    // Null stands for the table of the host character set.
    CodeMaps(const PDCharType* types, const char* const* glyphNames);
    ~CodeMaps();

    // It stays in place until the next `trim`.
    const CodeMap& PDWordFinderGetFontInfo(PDFontRec& font);
    // Forgets them all, if they have become many.
    void trim();

private:
    struct OwnEncoding;
    struct Naming;

    Glyph PDWordFinderGlyphToCode(std::string_view name, uint8_t code) const;
    uint16_t outputCodeOf(std::string_view name) const;
    bool meansItsCode(std::string_view name, uint8_t code) const;
    CodeMap mapOf(const Naming& naming) const;

    const PDCharType* types_;
    const char* const* glyphNames_;
    Owned<OwnEncoding> ownEncoding_;
    HashMap<uint64_t, CodeMap> byNaming_;
    Vector<const CodeMap*> byFont_;
};

}  // namespace vern::text
