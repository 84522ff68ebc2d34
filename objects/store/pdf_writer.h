// The text of a spilled object. It is PDF syntax, with three additions that let everything come back as it was:
//
//   - The text begins with the number of the key that its strings are encrypted with.
//   - A name that the lexer would not read back, even with escapes, is its atom's number followed by the word "atom".
//   - A stream's data stays where it is. The word "stream" is followed by the four numbers of its StreamData.
#pragma once

#include <string_view>

#include "objects/value.h"

namespace vern::objects {

class Store;

inline constexpr std::string_view kAtomKeyword = "atom";

// Writes the loaded tree of which `root` is the root, without using any other object.
void OvoObjWritePDF(Store& store, OvoObj root, KSStm stm);

}  // namespace vern::objects
