#include "fontengine/raster/hints/counter_chain.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace vern::fontengine {
namespace {

struct Counter {
    Wide gap;     // unfitted, in device pixels
    Wide target;  // the same for all of a group
    int group;    // the first counter of those that should come out equal

    Wide fraction() const { return target - floorTo(target); }
};

// Groups neighbours whose gaps lie within `tolerance`, the most alike first.
void equalise(std::span<Counter> counters, Wide tolerance) {
    const int count = static_cast<int>(counters.size());
    const auto unlikeness = [&](int i) { return std::pair(absolute(counters[i].gap - counters[i - 1].gap), i); };
    std::array<int, kMaxStemsPerAxis> joints;
    for (int i = 1; i < count; ++i) joints[i - 1] = i;
    const std::span order(joints.data(), counters.size() - 1);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return unlikeness(a) < unlikeness(b); });

    for (int joint : order) {
        const int first = counters[joint - 1].group;
        int limit = joint;
        while (limit < count && counters[limit].group == joint) ++limit;
        const std::span<Counter> merged = counters.subspan(first, limit - first);
        const auto [least, most] = std::minmax_element(
            merged.begin(), merged.end(), [](const Counter& a, const Counter& b) { return a.gap < b.gap; });
        if (most->gap - least->gap > tolerance) continue;
        const Wide target = (least->gap + most->gap) / 2;
        for (Counter& counter : merged) counter = {counter.gap, target, first};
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
        if (counters[i].target == kPixel - 1) counters[i].target = kPixel;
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

// Where the top of a chain with a free top goes.
Wide topEdge(const Stem& top, const Stem& bottom, Wide total, ChainCentring centring) {
    if (bottom.fixed) return bottom.fitLow + total;
    if (centring == ChainCentring::OnOuterEdges) return roundTo((bottom.deviceLow + top.deviceHigh + total) / 2);
    const Wide middle = (top.deviceLow + top.deviceHigh + bottom.deviceLow + bottom.deviceHigh) / 4;
    return roundTo(middle + total / 2 + (top.fitWidth() - bottom.fitWidth()) / 4);
}

}  // namespace

void fitChain(std::span<Stem* const> chain, Wide expansionFactor, ChainCentring centring) {
    constexpr Wide kToleranceUnits = 12, kLargestTolerance = 0x999A;  // 0.6 pixel
    Stem &top = *chain.front(), &bottom = *chain.back();

    std::array<Counter, kMaxStemsPerAxis> storage;
    const std::span<Counter> counters(storage.data(), chain.size() - 1);
    Wide ink = top.fitWidth();
    for (size_t i = 0; i < counters.size(); ++i) {
        const Wide gap = chain[i]->deviceLow - chain[i + 1]->deviceHigh;
        counters[i] = {gap, gap, static_cast<int>(i)};
        ink += chain[i + 1]->fitWidth();
    }
    const Wide scale = over(top.deviceHigh - top.deviceLow, top.hint.width());
    equalise(counters, std::min(kToleranceUnits * scale, kLargestTolerance));

    const Wide span = (top.fixed ? top.fitHigh : top.deviceHigh) - (bottom.fixed ? bottom.fitLow : bottom.deviceLow);
    const Wide freeSpan = span * (!top.fixed + !bottom.fixed) / 2;
    apportion(counters, top.hint.axis, nearestBoundary(span - ink), nearestBoundary(times(freeSpan, expansionFactor)));

    Wide total = ink;
    for (const Counter& counter : counters) total += counter.target;
    if (!top.fixed) top.shift(topEdge(top, bottom, total, centring) - top.fitHigh);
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
