// An embedded TrueType program whose only map is the Macintosh one: a letter above ASCII is found under its Macintosh
// code, whatever encoding the document shows it in.
#include <gtest/gtest.h>

#include "tests/common/document_fixture.h"
#include "tests/common/page_picture.h"

namespace vern::test {
namespace {

using MacintoshMapTest = DocumentFixture;

// From the fixture's making script: "A" and "A acute" at 40 points on a baseline 20 points up a page 80 points tall,
// in WinAnsi from 20 points across and in MacRoman from 120. The acute reaches 900 units up, and the box drawn for a
// missing glyph 700.
constexpr double kPageHeight = 80, kBaseline = 20, kSize = 40, kAcuteTop = 0.9, kPointsPerInch = 72;
constexpr double kStrings[] = {20, 120};

TEST_F(MacintoshMapTest, ALetterAboveAsciiIsFoundInEitherEncoding) {
    const PDPage page = PDDocAcquirePage(open(readFile(VERN_FONT_FIXTURES "/macintosh-map.pdf")), 0);
    for (const int dpi : {72, 144}) {
        const PagePicture picture = drawPage(page, dpi);
        const double scale = dpi / kPointsPerInch;
        for (const double start : kStrings) {
            SCOPED_TRACE(testing::Message() << "the string at " << start << " at " << dpi << " dpi");
            const PagePicture::Box ink = picture.inkBetween(int(start * scale), int((start + 2 * 0.6 * kSize) * scale));
            constexpr double kPixels = 1.5;
            EXPECT_NEAR(ink.top, (kPageHeight - kBaseline - kAcuteTop * kSize) * scale, kPixels);
        }
    }
    PDPageRelease(page);
}

}  // namespace
}  // namespace vern::test
