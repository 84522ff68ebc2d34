// What an embedded program makes of its codes, for a font that names no encoding of its own.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

#include "fonts/font.h"

namespace vern::fonts {

// Null when the font has no Type 1 program of its own, or when its clear text sets no encoding that can be read.
// Raises only what reading a stream raises.
Owned<BuiltInEncoding> PDFontReadBuiltInEncoding(const PDFontRec& font);

// The encoding set in the clear text of a program.
Owned<BuiltInEncoding> builtInEncodingOf(std::string_view clearText);

// The codes at which an embedded TrueType program has a glyph, found through the character map by which it is drawn.
// Nothing when the font has no such program, or when it cannot be read. Raises only what reading a stream raises.
std::optional<std::bitset<256>> PDFontReadTrueTypeCodes(const PDFontRec& font);

}  // namespace vern::fonts
