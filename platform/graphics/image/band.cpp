/*
 * Carries an image from one band to the next: start() takes the first, and advance() puts
 * provisional pixels back and joins the new band to the rows kept by finish(). Drawing comes in
 * between, with markProvisional() called before the pixels are overwritten. After finish(), rows
 * cannot be read until start() or advance() has set image_ anew.
 */
#include "platform/graphics/image/band.h"

#include <algorithm>
#include <cstring>

namespace vern::graphics {

bool Band::isContinuedBy(const GFImageDesc& image) const {
    const Box next = toBox(image.bounds);
    return next.left == bounds_.left && next.right == bounds_.right && next.top > bounds_.top &&
           next.top <= bounds_.bottom && next.bottom >= bounds_.bottom && image.colorKind == image_.colorKind &&
           image.bitsPerPixel == image_.bitsPerPixel && image.lookupCount == image_.lookupCount;
}

void Band::start(const GFImageDesc& image) {
    image_ = image;
    bounds_ = toBox(image.bounds);
    rowSize_ = (bounds_.width() * image.bitsPerPixel + 7) / 8;
    settledRow_ = kBeforeAllRows;
    keptRows_ = 0;
    savedPlaces_.clear();
    saved_.clear();
}

void Band::advance(const GFImageDesc& image, const Pixmap& target) {
    const uint8_t* saved = saved_.data();
    for (const SavedBytes& place : savedPlaces_) {
        std::memcpy(target.bits + place.offset, saved, place.size);
        saved += place.size;
    }
    savedPlaces_.clear();
    saved_.clear();

    // With rows 0 to 9 seen and a band from row 8, two rows are repeated: the pointer skips them
    // and yMin becomes 10, where the kept rows end.
    const ptrdiff_t repeatedRows = bounds_.bottom - image.bounds.yMin;
    image_ = image;
    image_.bits = static_cast<uint8_t*>(image.bits) + repeatedRows * image.rowBytes;
    image_.bounds.yMin = static_cast<int16_t>(bounds_.bottom);
    bounds_.bottom = image.bounds.yMax;
}

void Band::finish(int rows, int settledRow) {
    rows = std::min(rows, bounds_.bottom - oldestRow());
    // row() still reads kept_ here, so the copies are gathered in spare_ and swapped in
    // afterwards.
    spare_.clear();
    for (int y = bounds_.bottom - rows; y < bounds_.bottom; ++y) spare_.insert(spare_.end(), row(y), row(y) + rowSize_);
    kept_.swap(spare_);
    keptRows_ = rows;
    settledRow_ = settledRow;
}

void Band::markProvisional(const Pixmap& target, int y, int left, int right) {
    // Mono runs are widened to whole bytes: pixel offsets 3 to 17 save bytes 0 to 2.
    const int bits = target.isMono() ? 1 : 8 * kRgbBytes;
    const uint8_t* from = target.row(y) + (left - target.bounds.left) * bits / 8;
    const uint8_t* to = target.row(y) + ((right - target.bounds.left) * bits + 7) / 8;
    saved_.insert(saved_.end(), from, to);
    savedPlaces_.push_back({from - target.bits, static_cast<size_t>(to - from)});
}

}  // namespace vern::graphics
