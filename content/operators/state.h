#pragma once

#include "content/list/display_list.h"

namespace vern::content {

class Machine;

// Runs an element from Op::Save to Op::PostScript.
void runStateOperator(Machine& machine, Element element);

}  // namespace vern::content
