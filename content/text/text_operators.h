// What the machine asks of the text code.
#pragma once

#include "content/list/display_list.h"

namespace vern::content {

class Machine;

// What text keeps from one element to the next, outside the graphics state. A machine has one.
struct TextWorkspace {
    // While it does, no part of the display list is given up.
    bool holdsElements() const { return false; }
    // A run is over or abandoned, and its elements may be gone.
    void endRun() {}
};

// Runs an element from Op::BeginText to Op::GlyphWidthAndBox. One that raises the busy error is run again later, with
// the text state and the character count put back as they were.
void runTextOperator(Machine& machine, Element element);

}  // namespace vern::content
