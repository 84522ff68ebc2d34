// Shares whole pixels among the white spaces (counters) of a row of parallel stems.
#pragma once

#include <span>

#include "fontengine/raster/hints/stem_fit.h"

namespace vern::fontengine {

// A stem that is fitted together with the other stems of its glyph.
struct Stem {
    StemHint hint;
    Wide deviceLow = 0, deviceHigh = 0;
    Wide extentMin = widen(16000), extentMax = -widen(16000);  // where the outline runs along it
    Wide fitLow = 0, fitHigh = 0;                              // pixel boundaries
    Wide halfWidth = 0;                                        // fitted, in character units
    bool fixed = false;                                        // it will not move again
    bool inUse = true;                                         // it belongs to the current hints
    bool inLongChain = false;                                  // it was placed with three counters or more

    Wide fitWidth() const { return fitHigh - fitLow; }
    void shift(Wide distance) { fitLow += distance, fitHigh += distance; }
};

// Where a chain comes from: the counters that the outline shows, or a group that the font lists.
// A listed group is laid over its outer stems' centres, and a found chain over its outer edges.
enum class ChainSource { FoundCounters, ListedGroup };

// Places and fixes a chain of at least two stems, listed from the top; only its ends may be fixed
// already. It may grow or shrink by `expansionFactor` of its span to keep equal counters equal.
void fitChain(std::span<Stem* const> chain, Wide expansionFactor, ChainSource source);

inline constexpr size_t kMaxStemsPerAxis = 128;

}  // namespace vern::fontengine
