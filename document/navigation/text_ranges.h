// The text that an annotation or an action highlights: its Range, an array of [offset length] pairs.
#pragma once

#include <vern/types.h>

namespace vern::document {

int32_t PDRangeGetCount(OvoObj dict);

// The caller's to destroy; null if the ranges cover no text.
PDTextSelect PDRangeGetTextSelect(OvoObj dict, PDPage page);

}  // namespace vern::document
