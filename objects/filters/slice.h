#pragma once

#include <vern/types.h>

namespace vern::objects {

enum class SliceEnd {
    AtLength,
    // At `length` if "endstream" comes there, else wherever `base` ends. A decoder finds the end of its own data,
    // which saves many a file whose Length is wrong; but one whose data lacks its end mark must not read on.
    WhereConfirmed,
};

// Reads `length` bytes of `base`, or all if that is negative, from `start`. It leaves `base` where it stood, so any
// number of slices can share one. With a negative start it reads from wherever `base` stands, and moves it.
// Closing the slice does not close `base`.
KSStm OvoStmOpenSlice(int32_t length, KSStm base, int32_t start, SliceEnd end = SliceEnd::AtLength);

}  // namespace vern::objects
