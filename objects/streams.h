#pragma once

#include <vern/objects.h>

namespace vern::objects {

// Writes what is left of `source` to `target`, and answers how many bytes that was.
int64_t copyData(KSStm source, KSStm target);

}  // namespace vern::objects
