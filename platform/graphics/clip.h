// The clip: a box, and for other shapes a mask of runs within it. Copies share the mask.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/row_kernels.h"

namespace vern::graphics {

// Coverage as runs, so that a shape costs time and memory by its outline and not by its area.
class ClipMask {
public:
    struct Run {
        int16_t left, right;
        uint8_t alpha;
    };

    // Runs come row by row from the top, and from left to right.
    void add(int y, int left, int right, unsigned alpha);

    // Those runs of row y, which lies within bounds(), that end after column x.
    std::span<const Run> runsFrom(int y, int x) const;

    const Box& bounds() const { return bounds_; }

private:
    Box bounds_;
    std::vector<size_t> rowStarts_;
    std::vector<Run> runs_;
};

class Clip {
public:
    const Box& box() const { return box_; }
    bool isBox() const { return !mask_; }

    void intersect(const Box& box) { box_ = box_ & box; }

    // Intersects with the shape that produce(add) describes by calls of add(y, left, right, alpha), in the order of a
    // mask's runs and within box().
    template <class Produce>
    void intersectShape(Produce&& produce) {
        auto mask = std::make_shared<ClipMask>();
        produce([&](int y, int left, int right, unsigned alpha) {
            forEachRun(y, left, right,
                       [&](int from, int to, unsigned old) { mask->add(y, from, to, divideBy255(alpha * old)); });
        });
        box_ = mask->bounds();
        mask_ = std::move(mask);
    }

    // Calls visit(from, to, alpha) for what shows of the pixels [left, right) of row y, which lie within box().
    template <class Visit>
    void forEachRun(int y, int left, int right, Visit&& visit) const {
        if (!mask_) return visit(left, right, kOpaque);
        for (const ClipMask::Run& run : mask_->runsFrom(y, left)) {
            if (run.left >= right) break;
            visit(std::max<int>(run.left, left), std::min<int>(run.right, right), unsigned{run.alpha});
        }
    }

    GFVisibility visibility(const Box& area) const;

private:
    Box box_ = kDevicePlane;
    std::shared_ptr<const ClipMask> mask_;
};

}  // namespace vern::graphics
