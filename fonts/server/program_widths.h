// Widths for a font whose document gives none, from the program that draws it.
#pragma once

#include "fonts/font.h"

namespace vern::fonts {

// Measures each code of the font's embedded Type 1 program, or else of the installed font of its name, encoded as the
// document encodes it. False, with `widths` unfinished, when no server has such a font or can measure it: a
// substitute's widths would be the document's own. Raises what reading the document raises while its data are not
// at hand.
bool programWidths(PDFontRec& font, FontWidths& widths);

}  // namespace vern::fonts
