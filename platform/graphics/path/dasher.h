// Cuts polylines into dashes. Only the dashes that can show are made, so the work is bounded by the view.
#pragma once

#include <array>

#include "platform/graphics/graphics.h"
#include "platform/graphics/path/path.h"

namespace vern::graphics {

// In user space. An odd number of lengths is stored twice, so that even places are always ink.
struct DashPattern {
    std::array<Fixed, 2 * kGFMaxDashes> lengths{};
    int count = 0;  // 0: a solid line
    Fixed phase = 0;

    static DashPattern make(Fixed phase, std::span<const Fixed> lengths);

    // How much of a line is ink.
    double inkShare() const;
};

// Replaces `out` with the dashes of `lines` that lie in `view`. False when there would be more than `limit`, or more
// than two to each pixel of the lines in the view, which is a pattern too fine to see: the line is then better drawn
// solid, and as faint as its ink is a share of it.
bool cutIntoDashes(const Polylines& lines, const DashPattern& pattern, const Matrix& userToDevice, const Extent& view,
                   size_t limit, Polylines& out);

}  // namespace vern::graphics
