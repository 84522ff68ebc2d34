// A glyph is drawn whole however far its ink reaches beyond its font's box: accents above a box that holds only the
// letters, a program whose matrix shrinks a box written in thousandths, and a box that is simply too small.
#include <cmath>
#include <string>

#include "tests/common/document_fixture.h"
#include "tests/common/page_picture.h"

namespace vern::test {

namespace {

using GlyphReachTest = DocumentFixture;

constexpr double kPageHeight = 80, kPointsPerInch = 72;

// The ink of each page as Ghostscript's bounding box device finds it, in points.
const struct {
    const char* file;
    int page;
    const char* shows;
    double left, bottom, right, top;
} kPages[] = {
    {"glyph-reach.pdf", 1, "Czech capitals above Nimbus Sans cut at the capitals", 12.53, 39.58, 274.12, 68.85},
    {"glyph-reach.pdf", 2, "Vietnamese capitals in that font", 10.25, 40.27, 102.58, 68.45},
    {"glyph-reach.pdf", 3, "its capitals alone, which its box holds", 12.23, 39.58, 260.89, 62.48},
    {"glyph-reach.pdf", 4, "hamza, madda and dots of Nazli, whose FontMatrix is 1/2048", 12.46, 31.45, 194.64, 68.38},
    {"small-boxes.pdf", 1, "W g j y of Type 1 Nimbus Sans in a box of 0 0 400 400", 20.88, 15.28, 107.99, 53.13},
    {"small-boxes.pdf", 2, "W g j y of TrueType Liberation Sans in that box", 20.18, 15.68, 108.79, 52.97},
};

TEST_F(GlyphReachTest, InkReachesAsFarAsGhostscriptFindsIt) {
    for (const auto& [file, number, shows, left, bottom, right, top] : kPages) {
        const PDPage page = PDDocAcquirePage(open(readFile(VERN_CONTENT_FIXTURES "/" + std::string(file))), number - 1);
        for (const int dpi : {72, 144}) {
            const PagePicture picture = drawPage(page, dpi);
            const double scale = dpi / kPointsPerInch;
            const PagePicture::Box ink = picture.inkBetween(0, picture.width);
            SCOPED_TRACE(testing::Message() << shows << " at " << dpi << " dpi");
            // Within a pixel either way, and one more for the grid that hinting fits stems to.
            constexpr double kPixels = 2;
            EXPECT_NEAR(ink.left, left * scale, kPixels);
            EXPECT_NEAR(ink.right, right * scale, kPixels);
            EXPECT_NEAR(ink.top, (kPageHeight - top) * scale, kPixels);
            EXPECT_NEAR(ink.bottom, (kPageHeight - bottom) * scale, kPixels);
        }
        PDPageRelease(page);
    }
}

// A page drawn in two pieces, above and below a line, through an update rectangle: a string whose font's box stops
// short of the line is still drawn in the piece that its accents or descenders reach into.
const struct {
    const char* file;
    int page;
    double line;  // in points from the page's foot
    const char* shows;
} kPieces[] = {
    {"glyph-reach.pdf", 3, 65, "capitals that their box holds, below the line"},
    {"glyph-reach.pdf", 1, 65, "Czech accents above a box cut at the capitals"},
    {"small-boxes.pdf", 1, 44, "Type 1 W above a box of 400"},
    {"small-boxes.pdf", 1, 20, "Type 1 g j y below the baseline, where the box stops"},
    {"small-boxes.pdf", 2, 44, "TrueType W above a box of 400"},
    {"small-boxes.pdf", 2, 20, "TrueType g j y below the baseline"},
};

// The pixels of rows from `first` to `end` in which two pictures differ.
int differingPixels(const PagePicture& one, const PagePicture& other, int first, int end) {
    int count = 0;
    for (int y = first; y < end; ++y)
        for (int x = 0; x < one.width; ++x) count += one.at(x, y) != other.at(x, y);
    return count;
}

TEST_F(GlyphReachTest, PiecesOfAPageAgreeWithTheWholeWhereTheirInkReaches) {
    for (const auto& [file, number, line, shows] : kPieces) {
        const PDPage page = PDDocAcquirePage(open(readFile(VERN_CONTENT_FIXTURES "/" + std::string(file))), number - 1);
        Fixed width = 0, height = 0;
        PDPageGetSize(page, &width, &height);
        const FixedRect above{0, height, width, DoubleToFixed(line)}, below{0, DoubleToFixed(line), width, 0};
        for (const int dpi : {72, 144}) {
            SCOPED_TRACE(testing::Message() << shows << " at " << dpi << " dpi");
            const PagePicture whole = drawPage(page, dpi);
            // The line lies between two rows of pixels at both resolutions.
            const int row = int(std::lround((FixedToDouble(height) - line) * dpi / kPointsPerInch));
            EXPECT_EQ(differingPixels(drawPage(page, dpi, &above), whole, 0, row), 0);
            EXPECT_EQ(differingPixels(drawPage(page, dpi, &below), whole, row, whole.height), 0);
        }
        PDPageRelease(page);
    }
}

}  // namespace
}  // namespace vern::test
