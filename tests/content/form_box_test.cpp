// A form shows only what lies inside its box, on screen as on paper.
#include <cmath>
#include <numbers>

#include "tests/common/document_fixture.h"
#include "tests/common/page_picture.h"

namespace vern::test {
namespace {

using FormBoxTest = DocumentFixture;

constexpr double kPageHeight = 144, kPointsPerInch = 72;
constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x009900;

// Each channel within this of the colour's.
bool looksLike(uint32_t pixel, uint32_t colour) {
    constexpr int kLeeway = 40;
    for (const int shift : {16, 8, 0})
        if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > kLeeway) return false;
    return true;
}

// pdfTeX placed the figure twice: upright, and turned by 30 degrees about its corner.
struct Placement {
    double x, y, degrees;
};
constexpr Placement kPlacements[] = {{12, 17.345, 0}, {143.999, 17.345, 30}};

// The figure's box is 0 0 72 72. Its frame of 8 points is stroked on the box's edge, a bar runs across from -20 to
// 92 and a disc of radius 24 sits on the top right corner.
const struct {
    double x, y;
    uint32_t inside;
} kProbes[] = {
    {-10, 36, kWhite}, {-2, 36, kWhite}, {2, 36, kGreen},  {36, 36, kGreen}, {74, 36, kWhite}, {90, 36, kWhite},
    {-2, 10, kWhite},  {2, 10, kBlue},   {36, 74, kWhite}, {36, 70, kBlue},  {66, 66, kRed},   {80, 80, kWhite},
};

TEST_F(FormBoxTest, ContentOutsideTheBoxIsNotDrawn) {
    const PDPage page = PDDocAcquirePage(open(readFile(VERN_CONTENT_FIXTURES "/forms-spill.pdf")), 0);
    for (const int dpi : {72, 144}) {
        const PagePicture picture = drawPage(page, dpi);
        for (const Placement& placement : kPlacements) {
            const double turn = placement.degrees * std::numbers::pi / 180;
            for (const auto& probe : kProbes) {
                const double x = placement.x + probe.x * std::cos(turn) - probe.y * std::sin(turn);
                const double y = placement.y + probe.x * std::sin(turn) + probe.y * std::cos(turn);
                const uint32_t pixel =
                    picture.at(int(x * dpi / kPointsPerInch), int((kPageHeight - y) * dpi / kPointsPerInch));
                EXPECT_TRUE(looksLike(pixel, probe.inside))
                    << std::hex << pixel << " at " << probe.x << ", " << probe.y << " turned by " << placement.degrees
                    << " at " << std::dec << dpi << " dpi";
            }
        }
    }
    PDPageRelease(page);
}

}  // namespace
}  // namespace vern::test
