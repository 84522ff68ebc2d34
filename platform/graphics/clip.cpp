/*
 * Builds the run list of a ClipMask, searches it by row and column, and tells how much of an area
 * a Clip shows. add keeps one entry in rowStarts_ for each row of bounds_, and runsFrom counts on
 * that to index a row directly.
 */
#include "platform/graphics/clip.h"

namespace vern::graphics {

void ClipMask::add(int y, int left, int right, unsigned alpha) {
    if (alpha == 0) return;
    // Top and bottom start equal, so sameRow is false for the first run: back() is not called on
    // an empty list, and the loop below opens the row.
    if (runs_.empty()) bounds_ = {left, y, right, y};
    bounds_.left = std::min(bounds_.left, left);
    bounds_.right = std::max(bounds_.right, right);

    const bool sameRow = y < bounds_.bottom;
    if (sameRow && runs_.back().right == left && runs_.back().alpha == alpha) {
        runs_.back().right = static_cast<int16_t>(right);
        return;
    }
    // Skipped rows get the index of the next run and so are empty. After one run in row 3, a run
    // in row 6 gives rows 4, 5 and 6 the start 1.
    for (; bounds_.bottom <= y; ++bounds_.bottom) rowStarts_.push_back(runs_.size());
    runs_.push_back({static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<uint8_t>(alpha)});
}

std::span<const ClipMask::Run> ClipMask::runsFrom(int y, int x) const {
    const auto row = static_cast<size_t>(y - bounds_.top);
    const Run* begin = runs_.data() + rowStarts_[row];
    const Run* end = runs_.data() + (row + 1 < rowStarts_.size() ? rowStarts_[row + 1] : runs_.size());
    return {std::partition_point(begin, end, [x](const Run& run) { return run.right <= x; }), end};
}

GFVisibility Clip::visibility(const Box& area) const {
    const Box inside = area & box_;
    if (inside.empty()) return GFVisibility::Hidden;

    bool any = isBox();
    bool all = inside == area;
    // Once something shows and something is missing, the answer is Partly and further rows cannot
    // change it.
    for (int y = inside.top; mask_ && y < inside.bottom && (all || !any); ++y) {
        int opaque = 0;
        forEachRun(y, inside.left, inside.right, [&](int from, int to, unsigned alpha) {
            any = true;
            if (alpha == kOpaque) opaque += to - from;
        });
        all = all && opaque == inside.width();
    }
    return all ? GFVisibility::Wholly : any ? GFVisibility::Partly : GFVisibility::Hidden;
}

}  // namespace vern::graphics
