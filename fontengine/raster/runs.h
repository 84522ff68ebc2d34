// A glyph as horizontal runs of ink, and its way into a bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "fontengine/results.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

// Whole pixels; the limits are exclusive.
struct PixelBox {
    int32_t xMin = 0, yMin = 0, xLimit = 0, yLimit = 0;

    int32_t width() const { return xLimit - xMin; }
    int32_t height() const { return yLimit - yMin; }
    bool empty() const { return xLimit <= xMin || yLimit <= yMin; }

    // Widened to multiples of `step`, a power of two.
    PixelBox alignedTo(int32_t step) const {
        return {xMin & -step, yMin & -step, (xLimit + step - 1) & -step, (yLimit + step - 1) & -step};
    }

    bool operator==(const PixelBox&) const = default;
};

struct Run {
    int32_t start, limit;
};

class RunArray {
public:
    // Tight around the ink; all zero when there is none.
    const PixelBox& bounds() const { return bounds_; }

    // From left to right, no two touching; empty outside the bounds.
    std::span<const Run> row(int32_t y) const;

    void clear();

    // Runs must come by increasing row, and within a row by increasing start.
    void add(int32_t y, Run run);

    // Becomes the union of two other arrays, the second moved by (dx, dy).
    void merge(const RunArray& first, const RunArray& second, int32_t dx, int32_t dy);

private:
    PixelBox bounds_;
    Vector<Run> runs_;
    Vector<uint32_t> rowStarts_;
};

// One bit a pixel, most significant first, 1 for ink; rows are padded to 16 bits.
struct GlyphBitmap {
    PixelBox box;  // the first bit is the pixel (xMin, yMin)
    Vector<uint8_t> bits;

    int32_t rowBytes() const { return (box.width() + 15) / 16 * 2; }
};

// Makes `bitmap` the picture of the part `window` of the runs: all their bounds, or one strip.
// Answers NoRoom when the bitmap cannot grow.
Result runsToBitmap(const RunArray& runs, const PixelBox& window, GlyphBitmap& bitmap);

}  // namespace vern::fontengine
