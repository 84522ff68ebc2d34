// The encoding that an embedded Type 1 program gives itself, for a font that names no other.
#pragma once

#include <string_view>

#include "fonts/font.h"

namespace vern::fonts {

// Null when the font has no Type 1 program of its own, or when its clear text sets no encoding that can be read.
// Raises only what reading a stream raises.
Owned<BuiltInEncoding> PDFontReadBuiltInEncoding(const PDFontRec& font);

// The encoding set in the clear text of a program.
Owned<BuiltInEncoding> builtInEncodingOf(std::string_view clearText);

}  // namespace vern::fonts
