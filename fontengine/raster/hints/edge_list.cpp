/*
 * Keeps the stems of one axis sorted by centre, with their targets in the same order, and turns
 * them into the line segments that map() follows. add() turns away a stem that would break either
 * order, and separate() moves targets only. Both have to be done before finish(), since map()
 * follows the intervals built there and does not see later changes to the pairs.
 */
#include "fontengine/raster/hints/edge_list.h"

#include <algorithm>

#include "fontengine/results.h"

namespace vern::fontengine {
namespace {

// Which of two stems that land in the same place is kept.
bool displaces(const EdgePair& added, const EdgePair& present) {
    return added.fixed != present.fixed ? added.fixed : present.centre() < added.centre();
}

}  // namespace

void EdgeList::add(const EdgePair& pair) {
    if (count_ == kMaxStems) fail(Result::Failed);
    EdgePair *const begin = pairs_.data(), *const end = begin + count_;
    // An equal centre can only turn up in `below`, where it is dropped as a duplicate.
    EdgePair* const place = std::find_if(begin, end, [&](const EdgePair& p) { return p.centre() > pair.centre(); });
    EdgePair* const below = place != begin ? place - 1 : nullptr;
    EdgePair* const above = place != end ? place : nullptr;

    const Wide target = pair.targetCentre();
    if (below && (below->centre() == pair.centre() || target < below->targetCentre())) return;
    if (above && target > above->targetCentre()) return;
    // Two stems cannot share a target, so one takes the other's slot, and both orders still hold.
    for (EdgePair* neighbour : {below, above}) {
        if (!neighbour || neighbour->targetCentre() != target) continue;
        if (displaces(pair, *neighbour)) *neighbour = pair;
        return;
    }
    std::copy_backward(place, end, end + 1);
    *place = pair;
    ++count_;
}

bool EdgeList::separate(Wide pixel) {
    const auto gapAbove = [&](int i) { return pairs_[i + 1].targetCentre() - pairs_[i].targetCentre(); };
    // Gaps run from centre to centre. With a pixel of 10 units, a gap under 15 is crowded, and a
    // stem moves only if more than 25 lies beyond it, which leaves over 15.
    const Wide crowded = pixel * 3 / 2, roomy = pixel * 5 / 2;
    bool moved = false;
    for (int lower = 0, upper = 1; upper < count_; ++lower, ++upper) {
        if (gapAbove(lower) >= crowded) continue;
        if (!pairs_[upper].fixed && (upper == count_ - 1 || gapAbove(upper) > roomy))
            pairs_[upper].shift(pixel);
        else if (!pairs_[lower].fixed && (lower == 0 || gapAbove(lower - 1) > roomy))
            pairs_[lower].shift(-pixel);
        else
            continue;
        moved = true;
    }
    return moved;
}

void EdgeList::finish(Wide scale) {
    struct Edge {
        Wide at, target;
    };
    std::array<Edge, 2 * kMaxStems> edges;
    const int edgeCount = 2 * count_;
    for (int i = 0; i < count_; ++i) {
        edges[2 * i] = {pairs_[i].low, pairs_[i].targetLow};
        edges[2 * i + 1] = {pairs_[i].high, pairs_[i].targetHigh};
    }
    // Stems that overlap meet half way.
    for (int i = 1; i < edgeCount; ++i) {
        Edge &below = edges[i - 1], &above = edges[i];
        if (below.at > above.at) below = above = {(below.at + above.at) / 2, (below.target + above.target) / 2};
    }

    const auto through = [&](const Edge& edge, Wide slope) {
        return Interval{edge.at, slope, times(edge.target, scale) - times(edge.at, slope)};
    };
    intervals_[0] = through(edgeCount > 0 ? edges[0] : Edge{0, 0}, scale);
    for (int i = 0; i < edgeCount; ++i) {
        Wide slope = scale;
        if (i + 1 < edgeCount) {
            const Wide length = edges[i + 1].at - edges[i].at, targetLength = edges[i + 1].target - edges[i].target;
            // Edges at 100 and 120 that land on 103 and 128 give 25 / 20, so 1.25 times `scale`.
            // An empty or reversed stretch is flat, which also avoids a division by zero.
            slope = length > 0 && targetLength > 0 ? times(scale, over(targetLength, length)) : 0;
        }
        intervals_[i + 1] = through(edges[i], slope);
    }
    // The cursor may still point past the end of what is now a shorter list.
    cursor_ = 0;
}

}  // namespace vern::fontengine
