/*
 * Paints spans, coverage, images and masks through the clip. The clip cuts a row into runs with an
 * alpha each, which is multiplied into that of the mark, and blendSpan writes the result. Opaque
 * runs of images and coverage on a colour target, and masks under a plain box, take shorter ways.
 */
#include "platform/graphics/canvas.h"

#include <cstring>

#include "platform/gdi/ink_runs.h"

namespace vern::graphics {

void Canvas::blendSpan(int y, int left, int right, Rgb color, unsigned alpha) const {
    if (target_.isMono()) {
        // One bit cannot hold a mixture, so more than half of full alpha sets the whole colour and
        // anything less leaves the pixel alone.
        if (alpha > kOpaque / 2) target_.fillRow(y, left, right, color);
    } else if (alpha == kOpaque) {
        target_.fillRow(y, left, right, color);
    } else {
        uint8_t* pixel = target_.rgbAt(left, y);
        for (int x = left; x < right; ++x, pixel += kRgbBytes) blendPixel(pixel, color, alpha);
    }
}

void Canvas::paintClippedSpan(int y, int left, int right, unsigned alpha) const {
    clip_.forEachRun(y, left, right, [&](int from, int to, unsigned shown) {
        // An alpha of 128 through a run of 128 gives 16384 / 255, about 64.
        blendSpan(y, from, to, color_, divideBy255(alpha * shown));
    });
}

void Canvas::paintCoverage(int y, int left, int right, const uint8_t* coverage) const {
    clip_.forEachRun(y, left, right, [&](int from, int to, unsigned shown) {
        // The kernel takes neither a clip alpha nor a 1-bit target. coverage[0] belongs to column
        // left, so a run that starts later skips from - left bytes.
        if (shown == kOpaque && !target_.isMono())
            return kernels_.blendCoverage(target_.rgbAt(from, y), coverage + (from - left), to - from, color_);
        for (int x = from; x < to; ++x) blendSpan(y, x, x + 1, color_, divideBy255(coverage[x - left] * shown));
    });
}

void Canvas::putPixels(int y, int left, int right, const uint8_t* pixels) const {
    clip_.forEachRun(y, left, right, [&](int from, int to, unsigned shown) {
        const uint8_t* pixel = pixels + (from - left) * kRgbBytes;
        if (shown == kOpaque && !target_.isMono()) {
            std::memcpy(target_.rgbAt(from, y), pixel, static_cast<size_t>(to - from) * kRgbBytes);
            return;
        }
        for (int x = from; x < to; ++x, pixel += kRgbBytes)
            blendSpan(y, x, x + 1, {pixel[0], pixel[1], pixel[2]}, shown);
    });
}

void Canvas::paintBox(const Box& box) const {
    const Box area = box & box_;
    for (int y = area.top; y < area.bottom; ++y) paintClippedSpan(y, area.left, area.right, kOpaque);
}

void Canvas::paintMask(const Pixmap& mask) const {
    // Under a box the clip has no alpha to mix in, and box_ already holds its limits. Otherwise
    // the clip's runs cut each run of ink again.
    if (clip_.isBox()) return target_.paintMask(mask, color_, box_);
    const Box area = mask.bounds & box_;
    for (int y = area.top; y < area.bottom; ++y)
        gdi::forEachInkRun(mask, y, area.left, area.right,
                           [&](int from, int to) { paintClippedSpan(y, from, to, kOpaque); });
}

}  // namespace vern::graphics
