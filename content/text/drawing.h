// From a glyph run to marks on the port, by its render mode.
#pragma once

#include "content/text/glyph_run.h"

namespace vern::content {

// Whether any of `count` characters is highlighted, if the page has shown `first` before them.
bool hasHighlight(const Machine& machine, int32_t first, size_t count);

// Draws a run in the current colours and in those of its highlights. `first` is as above.
void PDTextDraw(Machine& machine, const PDTextGlyphRun& run, int32_t first);

// Clips to all the text that has been shown in a clipping mode since the last time.
void PDTextClipApply(Machine& machine);

}  // namespace vern::content
