// Glyph runs as bitmaps of one bit a pixel.
#pragma once

#include <vern/fonts/text_server.h>

#include "content/text/glyph_run.h"

namespace vern::content {

// Top row first, high bit leftmost, set for ink.
struct InkBitmap {
    uint8_t* bits;
    Rect16 box;
    int32_t rowBytes;
};

// Adds the run's ink to a bitmap; `matrix` takes ems to its pixels. What the server will not render under that matrix
// it is asked to render upright, and that picture is then stretched and turned. False when the glyphs were seen to
// reach beyond what the font was known to ink, so that a bitmap sized by the run's box may have cut them: sized again,
// it holds them.
bool renderInk(FSTextServer server, const PDTextGlyphRun& run, const FixedMatrix& matrix, const InkBitmap& target);

}  // namespace vern::content
