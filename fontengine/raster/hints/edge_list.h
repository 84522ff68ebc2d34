// The fitted stems of one axis, as a piecewise linear map of that coordinate.
#pragma once

#include <array>

#include "fontengine/raster/wide.h"

namespace vern::fontengine {

// A stem's edges in character space, and where in character space they have to land.
struct EdgePair {
    Wide low, high;
    Wide targetLow, targetHigh;
    bool fixed;  // placed with regard to a zone or to other stems, so not to be nudged

    Wide centre() const { return (low + high) / 2; }
    Wide targetCentre() const { return (targetLow + targetHigh) / 2; }
    void shift(Wide distance) { targetLow += distance, targetHigh += distance; }
};

class EdgeList {
public:
    static constexpr int kMaxStems = 62;

    void clear() { count_ = 0; }

    // Drops a stem that contradicts those already there. Fails the glyph when the list is full.
    void add(const EdgePair& pair);

    // Moves apart stems that would touch, where there is room; answers whether any moved.
    // `pixel` is one device pixel in character units.
    bool separate(Wide pixel);

    // Builds the map, with its result multiplied by `scale`.
    void finish(Wide scale);

    Wide map(Wide coordinate) {
        // An outline seldom jumps far, so the search starts where the last one ended.
        while (cursor_ > 0 && coordinate < intervals_[cursor_].start) --cursor_;
        while (cursor_ < 2 * count_ && coordinate >= intervals_[cursor_ + 1].start) ++cursor_;
        return times(coordinate, intervals_[cursor_].scale) + intervals_[cursor_].offset;
    }

private:
    struct Interval {
        Wide start, scale, offset;
    };

    std::array<EdgePair, kMaxStems> pairs_;  // by increasing centre
    std::array<Interval, 2 * kMaxStems + 1> intervals_;
    int count_ = 0;
    int cursor_ = 0;
};

}  // namespace vern::fontengine
