// Where a font's glyphs have been seen to put ink. A stated box is often too small: accents rise above it, a program's
// own matrix moves its glyphs, or the box is simply wrong. The library's text server tells what it drew, so that the
// next bitmap is large enough, and the string that showed it can be drawn again.
#pragma once

#include "fonts/font.h"
#include "fonts/server_procs.h"

namespace vern::fonts {

// Grows the font's ink box, in ems about a glyph's origin, to hold what glyphs drawn through `matrix` (from ems to the
// device; its translation does not matter) reached. Answers whether it grew: not when the reach lay within the box
// that the font already had. Nothing is learnt through a matrix that flattens the em.
bool learnGlyphReach(PDFontRec& font, const FSGlyphReach& reach, const FixedMatrix& matrix);

}  // namespace vern::fonts
