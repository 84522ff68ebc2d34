// Type 1 programs whose FontMatrix is not the usual one: each glyph is drawn whole, however its space is stretched,
// sheared or turned over.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "support/geometry/geometry.h"
#include "tests/common/document_fixture.h"
#include "tests/common/page_picture.h"

namespace vern::test {
namespace {

using FontMatrixTest = DocumentFixture;

constexpr double kPageHeight = 80, kPointsPerInch = 72;

// The ink of three glyphs of Nimbus Sans, H, g and o, in points from the start of the string and the baseline, at a
// size of one point: the extremes of their outlines, 83 to 1788 across and -218 to 729 up, through each matrix. The
// lowest point of the sheared glyphs lies inside g's box and is bounded only.
const struct {
    const char* font;
    double x, y, size;
    double left, bottom, right, top;
    bool bottomIsBound;
} kStrings[] = {
    {"stretched up four times", 12, 30, 10, 0.083, -0.872, 1.788, 2.916, false},
    {"sheared", 70, 30, 10, 0.083, -0.148, 1.788, 2.017, true},
    {"upside down", 130, 60, 20, 0.083, -0.729, 1.788, 0.218, false},
};

TEST_F(FontMatrixTest, EachGlyphIsDrawnWhole) {
    const PDPage page = PDDocAcquirePage(open(readFile(VERN_TYPE1_DOCUMENTS "/font-matrices.pdf")), 0);
    for (const int dpi : {72, 144}) {
        const PagePicture picture = drawPage(page, dpi);
        const double scale = dpi / kPointsPerInch;
        for (const auto& string : kStrings) {
            const double left = (string.x + string.left * string.size) * scale;
            const double right = (string.x + string.right * string.size) * scale;
            const double top = (kPageHeight - string.y - string.top * string.size) * scale;
            const double bottom = (kPageHeight - string.y - string.bottom * string.size) * scale;
            const PagePicture::Box ink = picture.inkBetween(int(left) - 4, int(right) + 4);
            SCOPED_TRACE(testing::Message() << string.font << " at " << dpi << " dpi");
            // Within a pixel, and a pixel more for the grid that hinting fits stems to.
            constexpr double kPixels = 2;
            EXPECT_NEAR(ink.left, left, kPixels);
            EXPECT_NEAR(ink.right, right, kPixels);
            EXPECT_NEAR(ink.top, top, kPixels);
            if (string.bottomIsBound) {
                EXPECT_LE(ink.bottom, bottom + kPixels);
            } else {
                EXPECT_NEAR(ink.bottom, bottom, kPixels);
            }
        }
    }
    PDPageRelease(page);
}

}  // namespace
}  // namespace vern::test
