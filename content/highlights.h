// The characters of a page that its annotations pick out in colour.
#pragma once

#include "content/text/text_state.h"

namespace vern::content {

// As they were last read; null if they never were.
const Vector<PDContentHighlight>* highlightsOf(PDPage page);

// Reads them from the page's annotations. What cannot be read is left out.
void rebuildHighlights(PDPage page);

}  // namespace vern::content
