#include "fontengine/raster/hints/counter_chain.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <tuple>

namespace vern::fontengine {
namespace {

constexpr int kNone = -1;

struct Counter {
    Wide gap;          // unfitted, in device pixels
    Wide least, most;  // the smallest and largest gap of its group
    Wide target;       // the same for all of a group
    int group;         // the first counter of those that should come out equal

    Wide fraction() const { return target - floorTo(target); }
};

// Joins neighbouring groups of counters that should come out equal, each time the two whose
// targets are most alike, as long as the gaps of the joined group lie within `tolerance`. A join
// changes the target that its neighbours are compared with, so the choice is made afresh each time.
void equalise(std::span<Counter> counters, Wide tolerance) {
    const int count = static_cast<int>(counters.size());
    const auto unlikeness = [&](int first) { return absolute(counters[first].target - counters[first - 1].target); };
    // Groups only grow, and their spread with them, so a join that was refused stays refused.
    std::bitset<kMaxStemsPerAxis> refused;
    for (;;) {
        int upper = kNone;  // the first counter of the later group of the two
        for (int first = 1; first < count; ++first) {
            if (counters[first].group != first || refused[first]) continue;
            if (upper == kNone || unlikeness(first) < unlikeness(upper)) upper = first;
        }
        if (upper == kNone) return;

        const int first = counters[upper - 1].group;
        int limit = upper + 1;
        while (limit < count && counters[limit].group == upper) ++limit;
        const Wide least = std::min(counters[first].least, counters[upper].least);
        const Wide most = std::max(counters[first].most, counters[upper].most);
        if (most - least > tolerance) {
            refused[upper] = true;
            continue;
        }
        for (Counter& counter : counters.subspan(first, limit - first))
            counter = {counter.gap, least, most, (least + most) / 2, first};
    }
}

// Sorts the counters into the order in which they are rounded down, keeping groups together.
void rank(std::span<Counter*> ranked, Axis axis) {
    const auto key = [axis](const Counter* counter) {
        const bool wouldClose = counter->target >= kHalfPixel && counter->target < kPixel;
        return std::tuple(wouldClose, counter->fraction(), axis == kAxisX ? -counter->group : counter->group);
    };
    // The chain is listed from the top; ties go to the leftmost counter, or to the uppermost.
    std::sort(ranked.begin(), ranked.end(), [&](const Counter* a, const Counter* b) {
        return key(a) != key(b) ? key(a) < key(b) : axis == kAxisX ? a > b : a < b;
    });
}

// Moves the boundary between those rounded down and up out of a group, if `allowance` permits.
int64_t splitBetweenGroups(std::span<Counter* const> ranked, int64_t split, int64_t allowance) {
    if (split == 0 || split == std::ssize(ranked)) return split;
    const int group = ranked[split]->group;
    int64_t start = split, limit = split;
    while (start > 0 && ranked[start - 1]->group == group) --start;
    while (limit < std::ssize(ranked) && ranked[limit]->group == group) ++limit;
    if (split - start <= allowance) return start;
    return limit - split <= allowance ? limit : split;
}

// Rounds the targets to whole pixels that add up to `room`, give or take `allowance` pixels.
void apportion(std::span<Counter> counters, Axis axis, int64_t room, int64_t allowance) {
    const int64_t count = std::ssize(counters);
    std::array<Counter*, kMaxStemsPerAxis> pointers;
    int64_t roundedDown = count - room;
    for (int64_t i = 0; i < count; ++i) {
        pointers[i] = &counters[i];
        roundedDown += pixelAt(counters[i].target);
    }
    const std::span<Counter*> ranked(pointers.data(), counters.size());
    rank(ranked, axis);

    // When rounding alone cannot make up the room, all of them grow or shrink alike.
    int64_t growth = 0;
    if (roundedDown < 0) growth = (count - 1 - roundedDown) / count;
    if (roundedDown > count) growth = -((roundedDown - 1) / count);
    roundedDown = splitBetweenGroups(ranked, roundedDown + growth * count, allowance);
    for (int64_t i = 0; i < count; ++i)
        ranked[i]->target = floorTo(ranked[i]->target) + widen(growth + (i < roundedDown ? 0 : 1));
}

// A font that lists its counters means a gap that comes out a unit short of a pixel to be one,
// and not to be rounded away.
void wholeNearlyFullPixels(std::span<Counter> counters) {
    for (Counter& counter : counters)
        if (counter.target == kPixel - 1) counter.target = kPixel;
}

// The whole-pixel top edge that puts the middle of a listed group's outer stems where the middle of
// their unfitted centres lies, or as near as the grid allows.
Wide groupTopEdge(const Stem& top, const Stem& bottom, Wide total) {
    // Four times the middle of the two centres, so that no halving loses a unit.
    const Wide unfitted = top.deviceLow + top.deviceHigh + bottom.deviceLow + bottom.deviceHigh;
    const Wide fromEdge = 2 * total + top.fitWidth() - bottom.fitWidth();
    const auto error = [&](Wide edge) { return absolute(4 * edge - fromEdge - unfitted); };
    const Wide below = floorTo(unfitted + fromEdge, 4 * kPixel) / 4, above = below + kPixel;
    return error(above) < error(below) ? above : below;
}

// Where the top of a chain with a free top goes.
Wide topEdge(const Stem& top, const Stem& bottom, Wide total, ChainSource source) {
    if (bottom.fixed) return bottom.fitLow + total;
    if (source == ChainSource::ListedGroup) return groupTopEdge(top, bottom, total);
    return roundTo((bottom.deviceLow + top.deviceHigh + total) / 2);
}

}  // namespace

void fitChain(std::span<Stem* const> chain, Wide expansionFactor, ChainSource source) {
    constexpr Wide kToleranceUnits = 12, kLargestTolerance = 0x999A;  // 0.6 pixel
    Stem &top = *chain.front(), &bottom = *chain.back();

    std::array<Counter, kMaxStemsPerAxis> storage;
    const std::span<Counter> counters(storage.data(), chain.size() - 1);
    Wide ink = top.fitWidth();
    for (size_t i = 0; i < counters.size(); ++i) {
        const Wide gap = chain[i]->deviceLow - chain[i + 1]->deviceHigh;
        counters[i] = {gap, gap, gap, gap, static_cast<int>(i)};
        ink += chain[i + 1]->fitWidth();
    }
    const Wide scale = over(top.deviceHigh - top.deviceLow, top.hint.width());
    equalise(counters, std::min(kToleranceUnits * scale, kLargestTolerance));
    if (source == ChainSource::ListedGroup) wholeNearlyFullPixels(counters);

    const Wide span = (top.fixed ? top.fitHigh : top.deviceHigh) - (bottom.fixed ? bottom.fitLow : bottom.deviceLow);
    const Wide freeSpan = span * (!top.fixed + !bottom.fixed) / 2;
    apportion(counters, top.hint.axis, nearestBoundary(span - ink), nearestBoundary(times(freeSpan, expansionFactor)));

    Wide total = ink;
    for (const Counter& counter : counters) total += counter.target;
    if (!top.fixed) top.shift(topEdge(top, bottom, total, source) - top.fitHigh);
    top.fixed = true;
    for (size_t i = 0; i < counters.size(); ++i) {
        Stem& below = *chain[i + 1];
        if (!below.fixed) below.shift(chain[i]->fitLow - counters[i].target - below.fitHigh);
        below.fixed = true;
    }
    if (counters.size() > 2)
        for (Stem* stem : chain) stem->inLongChain = true;
}

}  // namespace vern::fontengine
