// What an embedded program makes of its codes, for a font that names no encoding of its own.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

#include "fonts/font.h"

namespace vern::fonts {

// The clear text of a font's own Type 1 program, read when first asked for and then kept for the other questions.
class ProgramClearText {
public:
    explicit ProgramClearText(const PDFontRec& font) : font_(font) {}

    // Empty when the font has no such program. Raises only what reading a stream raises.
    std::string_view text();

private:
    const PDFontRec& font_;
    std::optional<String> text_;
};

// Null when the font has no Type 1 program of its own, or when its clear text sets no encoding that can be read.
// Raises only what reading a stream raises.
Owned<BuiltInEncoding> PDFontReadBuiltInEncoding(ProgramClearText& program);

// The encoding set in the clear text of a program.
Owned<BuiltInEncoding> builtInEncodingOf(std::string_view clearText);

// The codes at which an embedded TrueType program has a glyph, found through the character map by which it is drawn.
// Nothing when the font has no such program, or when it cannot be read. Raises only what reading a stream raises.
std::optional<std::bitset<256>> PDFontReadTrueTypeCodes(const PDFontRec& font);

// The codes at which the font's embedded TrueType or Type 1 program draws a glyph of its own, when the font shows
// the program's codes as they stand (its encoding is WinAnsiEncoding, which needs no variant). Nothing otherwise, or
// when the program cannot be read. Raises only what reading a stream raises.
std::optional<std::bitset<256>> PDFontReadOwnGlyphCodes(const PDFontRec& font);

}  // namespace vern::fonts
