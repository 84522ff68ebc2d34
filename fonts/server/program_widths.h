// Widths for a font whose document gives none, from the program that draws it.
#pragma once

#include "fonts/font.h"

namespace vern::fonts {

// Measures each code of the installed font of that name, encoded as the document encodes it. False, with `widths`
// unfinished, when no server has such a font or can measure it: a substitute's widths would be the document's own.
bool programWidths(PDFontRec& font, FontWidths& widths);

}  // namespace vern::fonts
