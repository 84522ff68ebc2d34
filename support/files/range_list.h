// Ranges of a file's bytes.
#pragma once

#include <cstdint>

#include <vern/support/files.h>

#include "support/memory/containers.h"

namespace vern {

// The bytes from `begin` up to, but not including, `end`.
struct Interval {
    int32_t begin = 0;
    int32_t end = 0;

    // Takes any numbers, as a damaged file may give them, and keeps the part that a file can have.
    static Interval of(int64_t offset, int64_t length);

    int32_t length() const { return end - begin; }
    bool empty() const { return begin >= end; }
};

class IntervalSet {
public:
    void add(Interval interval);
    // Allocates only to split an interval in two.
    void remove(Interval interval);
    void clear() { intervals_.clear(); }

    // The first run of bytes of `within` that the set lacks; empty when it has them all.
    Interval firstGap(Interval within) const;

private:
    Vector<Interval> intervals_;  // ascending, and never touching
};

// The ranges of one request to a file system: in the order they were added, without repeats, and none too long.
class KSRangeList {
public:
    static constexpr int32_t kMaxRangeLength = 30000;

    // Appends the parts of the range that the list does not hold yet.
    void add(int64_t offset, int64_t length);
    void clear();

    KSByteRange* data() { return ranges_.data(); }
    int32_t count() const { return static_cast<int32_t>(ranges_.size()); }
    auto begin() const { return ranges_.begin(); }
    auto end() const { return ranges_.end(); }

private:
    Vector<KSByteRange> ranges_;
    IntervalSet covered_;
};

// Calls `visit` with each run of bytes of `within` that `holder` lacks, in ascending order.
template <class Holder, class Visit>
void forEachGap(const Holder& holder, Interval within, Visit visit) {
    for (Interval gap = holder.firstGap(within); !gap.empty(); gap = holder.firstGap({gap.end, within.end})) visit(gap);
}

// Calls `visit` with each piece of `whole`, cut to the length that a file system may be asked for.
template <class Visit>
void forEachPiece(Interval whole, Visit visit) {
    for (; whole.length() > KSRangeList::kMaxRangeLength; whole.begin += KSRangeList::kMaxRangeLength) {
        visit(Interval{whole.begin, whole.begin + KSRangeList::kMaxRangeLength});
    }
    if (!whole.empty()) visit(whole);
}

}  // namespace vern
