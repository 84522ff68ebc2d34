#pragma once

#include <iterator>

#include <vern/fonts/encoding.h>

#include "support/memory/hash_map.h"

namespace vern::fonts {

// The codes at which WinAnsiEncoding puts a bullet only because the code page had no character there. Writers of
// today put the euro sign at 128.
inline constexpr uint8_t kWinAnsiFillers[] = {127, 128, 129, 141, 142, 143, 144, 157, 158};

// The bit of a code's place in kWinAnsiFillers, or 0 for a code that is not among them.
constexpr uint16_t fillerBit(uint8_t code) {
    for (size_t place = 0; place < std::size(kWinAnsiFillers); ++place) {
        if (kWinAnsiFillers[place] == code) return uint16_t(1U << place);
    }
    return 0;
}

// `index` is below kPDFirstCustomEncoding.
const PDEncodingRec& builtInEncoding(int16_t index);

// The built-in encoding that a name such as /WinAnsiEncoding stands for, or kPDNoEncoding.
int16_t PDEncodingIndexFromName(KSAtom name);

// Whether the font's custom encoding puts at any code a glyph other than its base encoding's. May raise as the first
// use of the encoding does.
bool PDEncodingChangesGlyphs(PDFontRec& font);

// The glyph that a code of the font's encoding names, plain characters included: the record of a text encoding, or of
// one built on it, leaves those unnamed where they keep their usual glyphs. Null where the encoding names none. May
// raise as the first use of the encoding does.
const char* PDFontGlyphNameAt(PDFontRec& font, uint8_t code);

// The /Encoding dictionaries that a document's fonts use, and the records made from them.
class CustomEncodings {
public:
    // The encoding index for a font's /Encoding entry, of whatever type.
    int16_t findOrAdd(OvoObj encoding, bool isLatin);

    // The record for a font with a custom encoding. It stays in place while the document is open.
    const PDEncodingRec& recordFor(const PDFontRec& font);

private:
    struct Entry {
        OvoObj dictionary;
        // A dictionary means different things to different kinds of font: [is Latin text][is Symbol].
        Owned<PDEncodingRec> records[2][2];
    };

    Vector<Entry> entries_;
    HashMap<uint64_t, int16_t> indirectIndexes_;
};

}  // namespace vern::fonts
