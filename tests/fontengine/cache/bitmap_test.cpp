/*
 * Compares the bitmap routines with results worked out pixel by pixel or by hand. Bitmaps are rows
 * of bytes in which the leftmost pixel is the highest bit, and inkAt reads them in that order. The
 * random rounds place a glyph across the edges of a page, so that clipping and shifting are tested
 * together.
 */
#include "fontengine/cache/bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vern::fontengine {
namespace {

bool inkAt(const std::vector<uint8_t>& bits, int rowBytes, int x, int y) {
    return bits[y * rowBytes + x / 8] & (0x80 >> x % 8);
}

// The buffers are exact, so the sanitizer sees any access past a last row; the source's padding is noise.
TEST(Bitmap, OrRectAgreesWithOnePixelAtATime) {
    std::mt19937 random(1);
    // Both ends are included. The generator has a fixed seed, so a failing round can be repeated.
    const auto between = [&](int low, int high) { return low + int(random() % (high - low + 1)); };
    for (int round = 0; round < 2000; ++round) {
        const int width = between(1, 130), height = between(1, 4), rowBytes = glyphRowBytes(width);
        const int pageWidth = between(1, 150), pageHeight = between(1, 5), pageRowBytes = (pageWidth + 7) / 8;
        // At either extreme the glyph lies wholly outside the page, and nothing may change.
        const int x = between(-width, pageWidth), y = between(-height, pageHeight);
        std::vector<uint8_t> glyph(rowBytes * height), page(pageRowBytes * pageHeight);
        for (uint8_t& byte : glyph) byte = uint8_t(random());
        // Three random bytes combined with AND leave about one bit in eight set. The page thus has
        // ink that must survive and enough blank pixels to show what the glyph adds.
        for (uint8_t& byte : page) byte = uint8_t(random() & random() & random());

        std::vector<uint8_t> expected = page;
        // The loops run over the part of the glyph that lies on the page, so neither buffer is
        // indexed outside its bounds.
        for (int row = std::max(y, 0); row < std::min(y + height, pageHeight); ++row)
            for (int column = std::max(x, 0); column < std::min(x + width, pageWidth); ++column)
                if (inkAt(glyph, rowBytes, column - x, row - y))
                    expected[row * pageRowBytes + column / 8] |= 0x80 >> column % 8;

        BitmapOrRect({glyph, rowBytes, width, height}, {page, pageRowBytes, pageWidth, pageHeight}, x, y);
        ASSERT_EQ(page, expected) << width << " x " << height << " at " << x << ", " << y;
    }
}

TEST(Bitmap, EmboldeningSpreadsRightAndDown) {
    // The one pixel is at x = 7. Spreading by one in each direction also inks x = 8, the top bit
    // of the next byte, and repeats the row below, which is why the target is 9 by 2.
    const std::vector<uint8_t> dot{0x01, 0};
    std::vector<uint8_t> bold(4);
    BitmapEmbolden({dot, 2, 8, 1}, {bold, 2, 9, 2}, 1, 1);
    EXPECT_EQ(bold, (std::vector<uint8_t>{0x01, 0x80, 0x01, 0x80}));
}

}  // namespace
}  // namespace vern::fontengine
