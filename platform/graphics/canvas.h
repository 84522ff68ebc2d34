// Pixels seen through a clip. Every mark ends here, a row at a time.
#pragma once

#include "platform/graphics/clip.h"

namespace vern::graphics {

class Canvas {
public:
    Canvas(const Pixmap& target, const Clip& clip, Rgb color)
        : target_(target), clip_(clip), box_(clip.box() & target.bounds), color_(color) {}

    const Pixmap& target() const { return target_; }

    // Nothing outside it shows, and the rows given to the functions below must lie within it.
    const Box& box() const { return box_; }

    void paintSpan(int y, int left, int right, unsigned alpha) const {
        // The edges of paths come pixel by pixel, and are most of the calls.
        if (right - left == 1 && clip_.isBox() && !target_.isMono())
            return blendPixel(target_.rgbAt(left, y), color_, alpha);
        paintClippedSpan(y, left, right, alpha);
    }

    // Paints the pixels [left, right), each by its own byte of `coverage`.
    void paintCoverage(int y, int left, int right, const uint8_t* coverage) const;

    // Replaces the pixels [left, right) with RGB `pixels`.
    void putPixels(int y, int left, int right, const uint8_t* pixels) const;

    // These two take any box.
    void paintBox(const Box& box) const;
    void paintMask(const Pixmap& mask) const;

private:
    void paintClippedSpan(int y, int left, int right, unsigned alpha) const;
    void blendSpan(int y, int left, int right, Rgb color, unsigned alpha) const;

    Pixmap target_;
    const Clip& clip_;
    Box box_;
    Rgb color_;
    const RowKernels& kernels_ = rowKernels();
};

}  // namespace vern::graphics
