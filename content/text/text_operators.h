// What the machine asks of the text code.
#pragma once

#include "content/text/glyph_run.h"

namespace vern::content {

// What text keeps from one element to the next, outside the graphics state. A machine has one.
struct TextWorkspace {
    // A run is over or abandoned.
    void endRun() { clip.clear(); }

    RunBufferStack buffers;
    KeptRuns clip;  // what the end of the text object will clip to
};

// Runs an element from Op::BeginText to Op::GlyphWidthAndBox. One that raises the busy error is run again later, with
// the text state and the character count put back as they were.
void runTextOperator(Machine& machine, Element element);

}  // namespace vern::content
