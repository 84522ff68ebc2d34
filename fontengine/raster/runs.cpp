/*
 * Collects a glyph's ink as runs sorted by row and start, and paints them into a bitmap. All runs
 * lie in one list, with the index of each row's first run beside it, so a row is the stretch
 * between two neighbouring indices. RunArray::add keeps that layout and merge feeds it in order.
 */
#include "fontengine/raster/runs.h"

#include <algorithm>
#include <cstring>

namespace vern::fontengine {
namespace {

// Sets the bits from `start` up to `limit`, which is greater.
void paintRun(uint8_t* row, int32_t start, int32_t limit) {
    // For start 5 and limit 18, head is 0x07 in byte 0, byte 1 is filled, and tail is 0xC0 in byte
    // 2.
    const int32_t first = start >> 3, last = (limit - 1) >> 3;
    const auto head = static_cast<uint8_t>(0xFF >> (start & 7));
    const auto tail = static_cast<uint8_t>(0xFF80 >> ((limit - 1) & 7));
    // Within one byte both masks apply together, and the memset length below would be negative.
    if (first == last) {
        row[first] |= head & tail;
        return;
    }
    row[first] |= head;
    std::memset(row + first + 1, 0xFF, static_cast<size_t>(last - first - 1));
    row[last] |= tail;
}

}  // namespace

std::span<const Run> RunArray::row(int32_t y) const {
    if (y < bounds_.yMin || y >= bounds_.yLimit) return {};
    const auto index = static_cast<size_t>(y - bounds_.yMin);
    // The last row has no successor, so it ends with the list.
    const size_t end = index + 1 < rowStarts_.size() ? rowStarts_[index + 1] : runs_.size();
    return {runs_.data() + rowStarts_[index], runs_.data() + end};
}

void RunArray::clear() {
    bounds_ = {};
    runs_.clear();
    rowStarts_.clear();
}

void RunArray::add(int32_t y, Run run) {
    if (run.limit <= run.start) return;
    if (runs_.empty()) bounds_ = {run.start, y, run.limit, y};

    // A run that touches or overlaps the last one of its row extends it: [2, 5) and [5, 8) become
    // [2, 8).
    if (y < bounds_.yLimit && run.start <= runs_.back().limit) {
        runs_.back().limit = std::max(runs_.back().limit, run.limit);
    } else {
        // Skipped rows get the current end as their start, which leaves them empty.
        for (; bounds_.yLimit <= y; ++bounds_.yLimit) rowStarts_.push_back(static_cast<uint32_t>(runs_.size()));
        runs_.push_back(run);
    }
    bounds_.xMin = std::min(bounds_.xMin, run.start);
    bounds_.xLimit = std::max(bounds_.xLimit, run.limit);
}

// Clears itself first, so neither source may be this array.
void RunArray::merge(const RunArray& first, const RunArray& second, int32_t dx, int32_t dy) {
    clear();
    const int32_t yLimit = std::max(first.bounds_.yLimit, second.bounds_.yLimit + dy);
    for (int32_t y = std::min(first.bounds_.yMin, second.bounds_.yMin + dy); y < yLimit; ++y) {
        const std::span<const Run> fixed = first.row(y);
        auto next = fixed.begin();
        for (const Run& moved : second.row(y - dy)) {
            // Merges by start, because add needs each row from left to right.
            for (; next != fixed.end() && next->start <= moved.start + dx; ++next) add(y, *next);
            add(y, {moved.start + dx, moved.limit + dx});
        }
        for (; next != fixed.end(); ++next) add(y, *next);
    }
}

Result runsToBitmap(const RunArray& runs, const PixelBox& window, GlyphBitmap& bitmap) {
    bitmap.box = window.empty() ? PixelBox{} : window;
    const auto rowBytes = static_cast<size_t>(bitmap.rowBytes());
    const Result allocated = resultOf([&] {
        bitmap.bits.assign(rowBytes * static_cast<size_t>(bitmap.box.height()), 0);
        return Result::Ok;
    });
    if (allocated != Result::Ok) {
        bitmap.box = {};
        return Result::NoRoom;
    }

    uint8_t* row = bitmap.bits.data();
    for (int32_t y = bitmap.box.yMin; y < bitmap.box.yLimit; ++y, row += rowBytes) {
        for (const Run& run : runs.row(y)) {
            const int32_t start = std::max(run.start, window.xMin), limit = std::min(run.limit, window.xLimit);
            if (start < limit) paintRun(row, start - window.xMin, limit - window.xMin);
        }
    }
    return Result::Ok;
}

}  // namespace vern::fontengine
