// Pulls stem widths towards the font's standard ones, so that near-equal stems come out equal.
#pragma once

#include <array>
#include <span>

#include "fontengine/font_desc.h"
#include "fontengine/raster/wide.h"

namespace vern::fontengine {

// A stem's width in character space and on the device.
struct StemWidth {
    Wide design = 0, device = 0;
};

class SnapTable {
public:
    SnapTable() = default;

    // `widths` come in increasing order; `grid` is one output pixel.
    SnapTable(std::span<const StemWidth> widths, StemWidth standard, Wide grid);

    // The device width that a stem should have.
    Wide snap(StemWidth stem) const;

private:
    // A row too close to a more important one to hold its own at this size has a positive
    // `snapped` width; the others are anchors.
    struct Row : StemWidth {
        Wide factor = 0, snapped = 0;

        bool isAnchor() const { return snapped <= 0; }
    };

    void settleBetween(int lower, int upper);
    int anchorFor(Wide design) const;
    const Row* rivalOf(int anchor, int step, Wide design) const;

    std::array<Row, kMaxStemSnaps> rows_{};
    int count_ = 0;
};

}  // namespace vern::fontengine
