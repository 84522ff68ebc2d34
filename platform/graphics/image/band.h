// An image as far as it has come, and what is carried from one of its bands to the next.
//
// A device pixel is a mean of samples, and those may lie in two bands. Nobody says which band is the last, so each is
// drawn as if it were; the pixels that more rows would change are remembered as they were, and the last few rows are
// kept. If another band follows, those pixels are put back and drawn again, properly.
#pragma once

#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics.h"

namespace vern::graphics {

// A device pixel is made of at most this many rows and columns around its centre.
constexpr int kMaxFootprint = 64;

// Stands for "no row" where a row is a lower limit.
constexpr int kBeforeAllRows = -(1 << 20);

class Band {
public:
    // Whether `image` has rows that follow on from those seen.
    bool isContinuedBy(const GFImageDesc& image) const;

    void start(const GFImageDesc& image);

    // Moves on to the next band, and takes back what was drawn provisionally.
    void advance(const GFImageDesc& image, const Pixmap& target);

    // Copies the last `rows` rows before the caller's memory goes away. Pixels made of rows before `settledRow` only
    // have been drawn for good.
    void finish(int rows, int settledRow);

    // The whole image so far, in its own columns and rows.
    const Box& bounds() const { return bounds_; }

    // The first row that can still be read.
    int oldestRow() const { return image_.bounds.yMin - keptRows_; }

    // Pixels made only of rows before this one were drawn with an earlier band.
    int settledRow() const { return settledRow_; }

    const uint8_t* row(int y) const {
        const ptrdiff_t offset = y - image_.bounds.yMin;
        return offset >= 0 ? static_cast<const uint8_t*>(image_.bits) + offset * image_.rowBytes
                           : kept_.data() + (offset + keptRows_) * rowSize_;
    }

    // To be called before drawing pixels that the next band would change.
    void markProvisional(const Pixmap& target, int y, int left, int right);

private:
    struct SavedBytes {
        ptrdiff_t offset;  // in the target's memory
        size_t size;
    };

    GFImageDesc image_{};  // the newest rows; they start where the kept ones end
    Box bounds_;
    ptrdiff_t rowSize_ = 0;
    int settledRow_ = kBeforeAllRows;
    int keptRows_ = 0;
    std::vector<uint8_t> kept_, spare_;
    std::vector<SavedBytes> savedPlaces_;
    std::vector<uint8_t> saved_;
};

}  // namespace vern::graphics
