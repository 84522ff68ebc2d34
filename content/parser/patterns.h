#pragma once

#include <vern/types.h>

namespace vern::content {

class Machine;

// Whether the resources hold a sound tiling pattern of that name. Patterns are checked, but never painted. Tells of
// one that is missing or cannot be used, and raises BadPattern for one that is of the right type and cannot be read.
bool PDPatternParse(Machine& machine, KSAtom name);

}  // namespace vern::content
