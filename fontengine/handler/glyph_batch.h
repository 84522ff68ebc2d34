// Takes placed glyphs to the target of a show request.
#pragma once

#include <array>

#include "fontengine/handler/client.h"

namespace vern::fontengine {

constexpr T1Box intersected(const T1Box& a, const T1Box& b) {
    return {a.xMin > b.xMin ? a.xMin : b.xMin, a.xMax < b.xMax ? a.xMax : b.xMax, a.yMin > b.yMin ? a.yMin : b.yMin,
            a.yMax < b.yMax ? a.yMax : b.yMax};
}

// A bitmap takes each glyph at once; a device gets them a band at a time.
class GlyphBatch {
public:
    static constexpr size_t kCapacity = 165;

    // `device` is null for a request whose target is a bitmap.
    GlyphBatch(const fonts::FSShowRequest& request, const T1DeviceProcs* device);

    // Nothing outside it can show.
    const T1Box& visible() const { return visible_; }

    // The glyph's bits must stay as they are until the next flush.
    void place(const T1GlyphBitmap& glyph, int32_t x, int32_t y) {
        if (device_) return queue(glyph, x, y);
        BitmapOrRect(glyph, bitmap_, x, y);
    }

    void flush();

private:
    struct Placement {
        const uint8_t* bits;
        int32_t rowBytes;
        T1Box box;
    };

    void queue(const T1GlyphBitmap& glyph, int32_t x, int32_t y);

    const fonts::FSShowRequest& request_;
    const T1DeviceProcs* device_;
    T1BitmapDesc bitmap_{};
    T1Box visible_;
    size_t count_ = 0;
    std::array<Placement, kCapacity> placements_;  // not cleared: a batch is made for every string
};

}  // namespace vern::fontengine
