#pragma once

#include "text/arena.h"
#include "text/word.h"

namespace vern::text {

// One pass over words that are sorted by position. Answers those that were absorbed by a neighbour, and moves the
// others to the front of `sorted`. A word absorbs at most one piece before it, so a longer chain needs another pass.
Vector<PDWord> mergeNeighbours(std::span<PDWord> sorted, Arena& arena);

}  // namespace vern::text
