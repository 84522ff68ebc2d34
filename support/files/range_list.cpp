/*
 * Keeps sorted, disjoint byte intervals and uses them to build a request list without repeated
 * bytes. Binary searches find the held intervals that a change affects; add and remove then merge,
 * trim or split them in place. KSRangeList::add walks the gaps of covered_, appends them to
 * ranges_ in pieces, and only afterwards marks the whole range as covered, because the walk
 * queries covered_ at each step.
 */
#include "support/files/range_list.h"

#include <algorithm>

namespace vern {
namespace {

// The first of the ascending intervals that ends after `offset`.
template <class Intervals>
auto firstEndingAfter(Intervals& intervals, int64_t offset) {
    return std::partition_point(intervals.begin(), intervals.end(), [&](Interval held) { return held.end <= offset; });
}

}  // namespace

Interval Interval::of(int64_t offset, int64_t length) {
    const auto clamped = [](int64_t position) {
        return static_cast<int32_t>(std::clamp<int64_t>(position, 0, INT32_MAX));
    };
    if (length <= 0) return {};
    int64_t end;
    // Only a positive length gets here, so a sum that overflows lies past the top and is clamped
    // to INT32_MAX below.
    if (__builtin_add_overflow(offset, length, &end)) end = INT64_MAX;
    return {clamped(offset), clamped(end)};
}

void IntervalSet::add(Interval interval) {
    if (interval.empty()) return;
    // Searching from one less than begin also finds an interval that ends exactly there: adding
    // {10, 20} to {0, 10} and {20, 30} leaves just {0, 30}.
    const auto first = firstEndingAfter(intervals_, int64_t{interval.begin} - 1);
    const auto last =
        std::partition_point(first, intervals_.end(), [&](Interval held) { return held.begin <= interval.end; });
    if (first == last) {
        intervals_.insert(first, interval);
    } else {
        *first = {std::min(first->begin, interval.begin), std::max(last[-1].end, interval.end)};
        intervals_.erase(first + 1, last);
    }
}

void IntervalSet::remove(Interval interval) {
    auto first = firstEndingAfter(intervals_, interval.begin);
    if (interval.empty() || first == intervals_.end()) return;

    if (first->begin < interval.begin) {
        // Inserting may move the storage, so first is taken again from the returned position.
        // Removing {30, 40} from {0, 100} leaves {0, 30} and {40, 100}.
        if (first->end > interval.end) first = intervals_.insert(first + 1, {interval.end, first->end}) - 1;
        first++->end = interval.begin;
    }
    const auto last =
        std::partition_point(first, intervals_.end(), [&](Interval held) { return held.end <= interval.end; });
    if (last != intervals_.end()) last->begin = std::max(last->begin, interval.end);
    intervals_.erase(first, last);
}

Interval IntervalSet::firstGap(Interval within) const {
    auto next = firstEndingAfter(intervals_, within.begin);
    // Held intervals never touch, so the end of the one covering begin is itself a missing byte.
    // If that end reaches within.end, the result is empty.
    if (next != intervals_.end() && next->begin <= within.begin) within.begin = next++->end;
    if (next != intervals_.end()) within.end = std::min(within.end, next->begin);
    return within;
}

void KSRangeList::add(int64_t offset, int64_t length) {
    const Interval range = Interval::of(offset, length);
    forEachGap(covered_, range, [&](Interval gap) {
        forEachPiece(gap, [&](Interval piece) { ranges_.push_back({piece.begin, piece.length()}); });
    });
    covered_.add(range);
}

void KSRangeList::clear() {
    ranges_.clear();
    covered_.clear();
}

}  // namespace vern
