// What a font's charstrings can read and write, and which outlasts each of them.
#pragma once

#include <cstdint>

#include "fontengine/blend.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

struct ProgramMemory {
    DesignRegistry registry;
    Vector<Fixed> transient;  // the BuildCharArray; made when it is first used
    uint32_t randomSeed = 0;
};

}  // namespace vern::fontengine
