/*
 * Draws a page into an off-screen surface and copies it out as packed RGB, on which tests look up
 * pixels or the extent of the ink. Size and matrix are scaled by the same factor, so the page
 * fills the picture.
 */
#include "tests/common/page_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <vern/surface.h>

namespace vern::test {
namespace {

constexpr int kPointsPerInch = 72;
constexpr uint16_t kSmoothAllText = 32767;

// 612 points at 144 dots an inch make 1224 pixels.
int pixelsFor(Fixed points, int dpi) { return int(std::lround(FixedToDouble(points) * dpi / kPointsPerInch)); }

}  // namespace

uint32_t PagePicture::at(int x, int y) const {
    // The bytes are read as unsigned, or values above 127 would spread their sign into the other
    // channels.
    const auto* pixel = reinterpret_cast<const uint8_t*>(pixels.data()) + (size_t(y) * size_t(width) + size_t(x)) * 3;
    return uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
}

PagePicture::Box PagePicture::inkBetween(int left, int right, uint8_t threshold) const {
    // The box starts inside out, so the first dark pixel sets all four sides: one at (5, 7) gives
    // 5, 7, 6, 8. If none is found, left is still not below right.
    Box box{right, height, left, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t pixel = at(x, y);
            // The brightest channel decides, so pure red does not count as ink.
            if (std::max({pixel >> 16, pixel >> 8 & 0xFF, pixel & 0xFF}) >= threshold) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return box.left < box.right ? box : Box{};
}

PagePicture drawPage(PDPage page, int dpi, const FixedRect* updateRect) {
    // The preference is not put back afterwards.
    PDPrefSetAntialiasLevel(kSmoothAllText);
    Fixed width = 0, height = 0;
    PDPageGetSize(page, &width, &height);
    FixedMatrix matrix;
    PDPageGetFlippedMatrix(page, &matrix);
    // The translation is scaled with the rest: 792 points become 1584 at 144 dots an inch.
    for (Fixed* entry : {&matrix.a, &matrix.b, &matrix.c, &matrix.d, &matrix.h, &matrix.v})
        *entry = DoubleToFixed(FixedToDouble(*entry) * dpi / kPointsPerInch);

    PagePicture picture{pixelsFor(width, dpi), pixelsFor(height, dpi), {}};
    const HDC dc = VernDCCreate(picture.width, picture.height);
    PDPageDrawContentsToWindow(page, nullptr, dc, false, &matrix, updateRect, nullptr, nullptr);
    EXPECT_EQ(PDPageGetError(page), 0);
    const VernPixels drawn = VernDCGetPixels(dc);
    // Rows are copied one by one, because the surface's rows may be longer than the packed ones.
    for (int y = 0; y < picture.height; ++y)
        picture.pixels.append(reinterpret_cast<const char*>(drawn.bits) + y * drawn.rowBytes,
                              size_t(picture.width) * 3);
    VernDCDestroy(dc);
    return picture;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file fails the test but does not stop it; the result is then empty.
    EXPECT_TRUE(file) << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace vern::test
