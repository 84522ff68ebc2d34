// Two embedded programs of one name, as in a document put together from two others: each draws its own glyphs.
#include <gtest/gtest.h>

#include "tests/common/document_fixture.h"
#include "tests/common/page_picture.h"

namespace vern::test {
namespace {

using ProgramSharingTest = DocumentFixture;

// The fixture's strings of three A's at 40 points, from its making script: the first program's A is a triangle 700
// units tall, the second's a box 300 units tall, both on a baseline 20 points up a page 80 points tall.
constexpr double kPageHeight = 80, kBaseline = 20, kSize = 40, kPointsPerInch = 72;
const struct {
    double left, right, height;
} kStrings[] = {{20, 20 + 3 * 0.6 * kSize, 0.7}, {140, 140 + 3 * 0.6 * kSize, 0.3}};

TEST_F(ProgramSharingTest, EachProgramDrawsItsOwnGlyphs) {
    const PDPage page = PDDocAcquirePage(open(readFile(VERN_FONT_FIXTURES "/one-name-two-programs.pdf")), 0);
    for (const int dpi : {72, 144}) {
        const PagePicture picture = drawPage(page, dpi);
        const double scale = dpi / kPointsPerInch;
        for (const auto& string : kStrings) {
            SCOPED_TRACE(testing::Message() << "the string at " << string.left << " at " << dpi << " dpi");
            const PagePicture::Box ink = picture.inkBetween(int(string.left * scale), int(string.right * scale));
            constexpr double kPixels = 1.5;
            EXPECT_NEAR(ink.top, (kPageHeight - kBaseline - string.height * kSize) * scale, kPixels);
            EXPECT_NEAR(ink.bottom, (kPageHeight - kBaseline) * scale, kPixels);
        }
    }
    PDPageRelease(page);
}

}  // namespace
}  // namespace vern::test
