/*
 * Keeps each row's crossings and spans as linked lists, which are filled after a reset, edited in
 * place and finally copied out as runs. Spans live in the arena, so pointers to them hold until
 * the next reset; crossings are only linked and must outlive their use here.
 */
#include "fontengine/raster/scan/span_image.h"

#include <algorithm>

namespace vern::fontengine {

void SpanImage::reset(int32_t first, int32_t last) {
    // Rows 2 to 5 give a lowest row of 1 and six entries, 1 to 6.
    lowestRow_ = first - 1;
    rows_.assign(static_cast<size_t>(last - first) + 3, Row{});
    spans_.truncate(0);
}

void SpanImage::addCrossing(Node& crossing) {
    Node** link = &rows_[crossing.row - lowestRow_].crossings;
    while (*link && (*link)->x <= crossing.x) link = &(*link)->rightward;
    crossing.rightward = *link;
    *link = &crossing;
}

// `previous` must belong to the same row as the span, whose own links are overwritten.
Span& SpanImage::addSpan(const Span& span, Span* previous) {
    constexpr size_t kMaxSpans = 4096;
    if (spans_.size() == kMaxSpans) fail(Result::NoMemory);

    Span& added = spans_.add(span);
    Span*& link = previous ? previous->next : rows_[span.row - lowestRow_].spans;
    added.previous = previous;
    added.next = link;
    if (link) link->previous = &added;
    link = &added;
    return added;
}

void SpanImage::addPixel(int32_t column, int32_t y) {
    Span* previous = nullptr;
    for (Span* span = row(y).spans; span; span = span->next) {
        if (span->covers(column)) return;
        if (span->first < column) previous = span;
    }
    // Only a dropout span is stretched, so contour spans keep their ends. With [3, 5) and [6, 7)
    // both from dropout control, pixel 5 widens the first to [3, 6) and leaves the second.
    Span* next = previous ? previous->next : row(y).spans;
    if (previous && !previous->left && previous->end == column)
        ++previous->end;
    else if (next && !next->left && next->first == column + 1)
        --next->first;
    else
        addSpan({y, column, column + 1, nullptr, nullptr, nullptr, nullptr, false, false}, previous);
}

bool SpanImage::isInk(int32_t column, int32_t y) const {
    for (const Span* span = row(y).spans; span; span = span->next)
        if (span->covers(column)) return true;
    return false;
}

PixelBox SpanImage::bounds() const {
    // Without spans the box stays inside out, with each minimum above its limit.
    PixelBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < spans_.size(); ++i) {
        const Span& span = spans_[i];
        box = {std::min(box.xMin, span.first), std::min(box.yMin, span.row), std::max(box.xLimit, span.end),
               std::max(box.yLimit, span.row + 1)};
    }
    return box;
}

void SpanImage::toRuns(RunArray& runs) {
    const auto byStart = [](const Run& a, const Run& b) { return a.start < b.start; };
    for (int32_t y = lowestRow(); y <= highestRow(); ++y) {
        rowRuns_.clear();
        for (const Span* span = row(y).spans; span; span = span->next) rowRuns_.push_back({span->first, span->end});
        // A span that was widened may have grown past its neighbour.
        if (!std::is_sorted(rowRuns_.begin(), rowRuns_.end(), byStart))
            std::sort(rowRuns_.begin(), rowRuns_.end(), byStart);
        // Runs are appended to what the caller passes in, from the lowest row up.
        for (const Run& run : rowRuns_) runs.add(y, run);
    }
}

}  // namespace vern::fontengine
