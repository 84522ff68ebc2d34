#pragma once

#include "text/word.h"

namespace vern::text {

// Orders words line by line from the top and along each line, and gives each its sorted index.
void PDWordFinderSortWords(std::span<PDWord> words);

}  // namespace vern::text
