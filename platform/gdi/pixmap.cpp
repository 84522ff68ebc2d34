/*
 * Fills rows, boxes and the ink of a mask, in colour or one bit a pixel. fill and paintMask cut
 * their area to the bounds and go down it row by row; both end in fillRow, which does no clipping
 * and picks the filler by format.
 */
#include "platform/gdi/pixmap.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/ink_runs.h"

namespace vern::gdi {
namespace {

bool isDark(Rgb color) { return 30 * color.red + 59 * color.green + 11 * color.blue < 100 * 128; }

void fillBits(uint8_t* row, int from, int to, bool set) {
    for (int byte = from / 8; byte * 8 < to; ++byte) {
        // From 3 to 6, 0xFF >> 3 is 0x1F, and taking away 0xFF >> 6 leaves 0x1C. In later bytes
        // the difference is negative, which max turns into no shift.
        unsigned part = 0xFF >> std::max(from - byte * 8, 0);
        if (to - byte * 8 < 8) part &= ~(0xFFu >> (to - byte * 8));
        row[byte] = static_cast<uint8_t>(set ? row[byte] | part : row[byte] & ~part);
    }
}

inline void fillRgb(uint8_t* pixels, int count, Rgb color) {
    constexpr int kSeedPixels = 16;
    const size_t size = static_cast<size_t>(count) * kRgbBytes;
    if (count > kSeedPixels && color.red == color.green && color.green == color.blue) {
        std::memset(pixels, color.red, size);
        return;
    }
    // Most runs are short. A long one grows from its first pixels by doubling.
    size_t done = 0;
    for (; done < std::min<size_t>(size, kSeedPixels * kRgbBytes); done += kRgbBytes) {
        pixels[done] = color.red;
        pixels[done + 1] = color.green;
        pixels[done + 2] = color.blue;
    }
    // For 20 pixels, 48 bytes are done above and min cuts this copy to 12. No copy is longer than
    // what is done, so source and destination do not overlap.
    for (; done < size; done *= 2) std::memcpy(pixels + done, pixels, std::min(done, size - done));
}

}  // namespace

void Pixmap::fillRow(int y, int left, int right, Rgb color) const {
    if (isMono())
        fillBits(row(y), left - bounds.left, right - bounds.left, isDark(color) == (format == PixelFormat::SetIsInk));
    else
        fillRgb(rgbAt(left, y), right - left, color);
}

void Pixmap::fill(const Box& box, Rgb color) const {
    const Box area = box & bounds;
    for (int y = area.top; y < area.bottom; ++y) fillRow(y, area.left, area.right, color);
}

void Pixmap::paintMask(const Pixmap& mask, Rgb color, const Box& clip) const {
    const Box area = mask.bounds & clip & bounds;
    for (int y = area.top; y < area.bottom; ++y)
        forEachInkRun(mask, y, area.left, area.right, [&](int from, int to) { fillRow(y, from, to, color); });
}

}  // namespace vern::gdi
