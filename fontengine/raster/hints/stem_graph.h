// Finds the rows of stems that face each other across a counter, and fits them, longest row first.
#pragma once

#include <span>

#include "fontengine/raster/hints/counter_chain.h"

namespace vern::fontengine {

// `stems` are those of one axis, by increasing low edge, each fitted on its own already.
void fitChains(std::span<Stem> stems, Wide expansionFactor);

}  // namespace vern::fontengine
