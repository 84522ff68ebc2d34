#include "fontengine/raster/hints/snap_table.h"

#include <algorithm>

namespace vern::fontengine {
namespace {

// A stem is more readily made thinner than thicker.
constexpr Wide kThinningReach = 0xAE00;    // 0.68 pixel
constexpr Wide kThickeningReach = 0x5700;  // 0.34 pixel
constexpr Wide kWidestRow = widen(255);

Wide factorWithin(Wide reach, Wide distance) { return distance <= reach ? over(reach, distance) : 0; }

}  // namespace

SnapTable::SnapTable(std::span<const StemWidth> widths, StemWidth standard, Wide grid) {
    if (standard.device != 0 && standard.device < grid + grid / 2) widths = {&standard, 1};

    int standardRow = 0;
    for (const StemWidth& width : widths) {
        if (width.device >= kWidestRow) break;
        if (width.design == standard.design) standardRow = count_;
        rows_[count_++] = {width};
    }
    if (count_ == 0) return;

    Row &first = rows_.front(), &last = rows_[count_ - 1];
    const Wide standardDevice = rows_[standardRow].device;
    if (standardRow > 0) first.factor = factorWithin(kThickeningReach, standardDevice - first.device);
    if (standardRow < count_ - 1) last.factor = factorWithin(kThinningReach, last.device - standardDevice);
    settleBetween(0, standardRow);
    settleBetween(standardRow, count_ - 1);
    for (Row& row : std::span(rows_).first(count_)) row.snapped = times(row.device, row.factor);
}

// The width that stands most apart from both settled ones is the most important of those between.
void SnapTable::settleBetween(int lower, int upper) {
    if (upper - lower < 2) return;
    const auto isolation = [&](const Row& row) {
        return std::min(row.design - rows_[lower].design, 2 * (rows_[upper].design - row.design));
    };
    int chosen = lower + 1;
    for (int i = chosen + 1; i < upper; ++i)
        if (isolation(rows_[i]) > isolation(rows_[chosen])) chosen = i;

    Row& row = rows_[chosen];
    const Wide below = row.device - rows_[lower].device, above = rows_[upper].device - row.device;
    row.factor = 2 * above >= below ? factorWithin(kThinningReach, below) : factorWithin(kThickeningReach, above);
    settleBetween(lower, chosen);
    settleBetween(chosen, upper);
}

// The standard width is always an anchor, so there is one.
int SnapTable::anchorFor(Wide design) const {
    int below = -1;
    for (int i = 0; i < count_; ++i) {
        if (!rows_[i].isAnchor()) continue;
        if (rows_[i].design >= design)
            return below < 0 || 2 * (rows_[i].design - design) < design - rows_[below].design ? i : below;
        below = i;
    }
    return below;
}

// Of the rows to one side of the anchor that are as near to the stem, the next to become an anchor.
const SnapTable::Row* SnapTable::rivalOf(int anchor, int step, Wide design) const {
    const Wide distance = absolute(rows_[anchor].design - design);
    const Row* rival = nullptr;
    for (int i = anchor + step; i >= 0 && i < count_; i += step) {
        const Row& row = rows_[i];
        if (row.isAnchor() || absolute(row.design - design) > distance) continue;
        if (!rival || row.factor < rival->factor) rival = &row;
    }
    return rival;
}

Wide SnapTable::snap(StemWidth stem) const {
    if (count_ == 0) return stem.device;
    const int index = anchorFor(stem.design);
    const Row& anchor = rows_[index];
    if (anchor.design == stem.design) return stem.device;

    if (anchor.device < stem.device) {
        if (stem.device - anchor.device <= kThinningReach) return anchor.device;
        const Row* rival = rivalOf(index, +1, stem.design);
        const bool follows = rival && stem.device - rival->device <= kThinningReach;
        return follows ? std::min(stem.device, rival->snapped) : stem.device;
    }

    // A stem out of reach keeps the width that it had at the last size at which it snapped.
    const Wide shortfall = anchor.device - stem.device;
    Wide width = anchor.device;
    if (shortfall > kThickeningReach) {
        width = times(kThickeningReach, kFixedOne + over(stem.device, shortfall));
        if (width <= stem.device) return stem.device;
    }
    const Row* rival = rivalOf(index, -1, stem.design);
    return rival ? std::min(width, rival->snapped) : width;
}

}  // namespace vern::fontengine
