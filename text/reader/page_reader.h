#pragma once

#include "text/word_list.h"

namespace vern::text {

// Runs a page's content without drawing it, and makes words of the strings that it shows.
Owned<WordList> readWords(PDWordFinderRec& finder, int32_t pageNumber);

}  // namespace vern::text
