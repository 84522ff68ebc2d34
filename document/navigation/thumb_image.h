#pragma once

#include <vern/graphics.h>

#include "support/memory/containers.h"

namespace vern::document {

// A thumbnail's samples and palette, decoded and laid out as the graphics library takes them.
class PDThumbImage {
public:
    // Raises BadThumbnail unless the stream holds a whole image in gray or RGB, indexed or not.
    explicit PDThumbImage(OvoObj stream);
    PDThumbImage(const PDThumbImage&) = delete;

    // Points into this object.
    const GFBitmapDesc& bitmap() const { return bitmap_; }

private:
    void readColorSpace(OvoObj space, int32_t bitsPerComponent);
    void readPalette(OvoObj stream, int32_t entries, int32_t components);
    void readSamples(OvoObj stream);

    GFBitmapDesc bitmap_{};
    Vector<uint8_t> palette_;
    Vector<uint8_t> samples_;
};

}  // namespace vern::document
