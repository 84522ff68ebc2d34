// The cross-reference sections of a file, and the scan that stands in for them when they cannot be found.
#pragma once

#include "objects/store/entry_table.h"

namespace vern::objects {

inline constexpr int32_t kXRefLineLength = 20;

// Reads the chain of sections from the newest, at `position`. The oldest is left to be read as needed if it is in one
// piece; a `lazyPosition` other than 0 says where its lines are. Leaves the stream at the newest trailer's "<<".
void readCrossReference(OvoDocRec& doc, int32_t position, int32_t lazyPosition);

// Fills the unread entries in the page of this object from the oldest section, as far as that has lines for them.
void OvoDocReadXRefPage(OvoDocRec& doc, uint32_t number);

// Finds the objects and the trailers by scanning the whole file.
void OvoDocRebuild(OvoDocRec& doc);

// The entry that a line describes. `first` is an offset, or the next free object.
inline Entry entryForLine(uint32_t number, int32_t first, int32_t generation, bool inUse) {
    if (!inUse) return Entry::free(number == 0 ? kLastGeneration : uint16_t(generation), uint32_t(first));
    return number == 0 || first <= 0 ? Entry::free(kLastGeneration) : Entry::inFile(uint16_t(generation), first);
}

}  // namespace vern::objects
