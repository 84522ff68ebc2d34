#pragma once

#include <vern/types.h>

namespace vern::objects {

// Reads `length` bytes of `base`, or all if that is negative, from `start`. It leaves `base` where it stood, so any
// number of slices can share one. With a negative start it reads from wherever `base` stands, and moves it.
// Closing the slice does not close `base`.
KSStm OvoStmOpenSlice(int32_t length, KSStm base, int32_t start);

}  // namespace vern::objects
