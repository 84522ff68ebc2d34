#pragma once

#include <string>

#include "platform/gdi/fonts/face.h"
#include "platform/gdi/printer.h"

namespace vern::gdi {

// A PostScript program that defines the face's 256 codes as a Type 1 font without hints. It is plain seven-bit text,
// and asks for nothing beyond level 1. A glyph without a name of its own in `names` is called after its code.
std::string writeType1Font(const Face& face, GlyphNames names);

}  // namespace vern::gdi
