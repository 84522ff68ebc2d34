/*
 * Sets colour calibrations through the preferences and checks what reaches the screen device.
 * PDPrefSetColorCal takes chromaticities and gammas, from which come a matrix, a white point and
 * inverse gammas. The tests look at both the stored preference and the device, because a
 * calibration can be stored before it is applied.
 */
#include <cstring>

#include "platform/graphics/device.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

constexpr PDChromaticity xy(double x, double y) { return {doubleToFixed(x), doubleToFixed(y)}; }
constexpr Fixed kGamma = doubleToFixed(2.2);
constexpr PDColorCal kSRGB{xy(0.3127, 0.3290), xy(0.64, 0.33), xy(0.30, 0.60), xy(0.15, 0.06), kGamma, kGamma, kGamma};

class Calibration : public PageTest {
protected:
    // The screen outlasts the library, and other tests draw on it.
    ~Calibration() override { screen = {}; }

    GFDeviceCal& screen = graphics::screenDevice().calibration;
};

TEST_F(Calibration, SRGBPrimariesGiveThePublishedMatrix) {
    // IEC 61966-2-1, with a row for each of R, G and B.
    constexpr double kPublished[3][3] = {
        {3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};
    ASSERT_TRUE(PDPrefSetColorCal(&kSRGB));
    // The device keeps the matrix by X, Y and Z, the transpose of the table above. The -1.5372 for
    // R and Y, for example, is at matrix[3 * 1 + 0].
    for (int rgb = 0; rgb < 3; ++rgb)
        for (int xyz = 0; xyz < 3; ++xyz)
            EXPECT_NEAR(fixedToDouble(screen.matrix[3 * xyz + rgb]), kPublished[rgb][xyz], 0.002);
    // X is x / y = 0.3127 / 0.3290, and Z is (1 - x - y) / y = 0.3583 / 0.3290.
    EXPECT_NEAR(fixedToDouble(screen.whitePoint[0]), 0.9505, 0.0002);
    EXPECT_NEAR(fixedToDouble(screen.whitePoint[2]), 1.0890, 0.0002);
    EXPECT_NEAR(fixedToDouble(screen.inverseGamma[1]), 1 / 2.2, 0.0001);
}

TEST_F(Calibration, AnInvalidOneIsRefusedAndTheOldOneStays) {
    ASSERT_TRUE(PDPrefSetColorCal(&kSRGB));
    const GFDeviceCal before = screen;
    // Each entry spoils one rule: z = 1 - x - y must not be negative (1 and 0.25 give -0.25), y is
    // a divisor, coordinates are not negative, a sum must not overflow, a gamma has to have an
    // inverse, the primaries must form a triangle, and white must need all three of them.
    void (*const faults[])(PDColorCal&) = {
        [](PDColorCal& c) { c.white = xy(1, 0.25); },
        [](PDColorCal& c) { c.white.y = 0; },
        [](PDColorCal& c) { c.red.x = -1; },
        [](PDColorCal& c) {
            c.green = {kFixedMax, kFixedMax};
        },
        [](PDColorCal& c) { c.blueGamma = 0; },
        [](PDColorCal& c) {
            // Raw Fixed values make the line exact: each point is (9000, 11000) further than the
            // last.
            c.red = {9000, 7000}, c.green = {18000, 18000}, c.blue = {27000, 29000};
        },  // on a line
        [](PDColorCal& c) { c.red = xy(0.5, 0.25), c.green = xy(0.25, 0.5), c.blue = xy(0.25, 0.25), c.white = c.red; },
    };
    for (size_t index = 0; index < std::size(faults); ++index) {
        PDColorCal wanted = kSRGB, stored;
        faults[index](wanted);
        EXPECT_FALSE(PDPrefSetColorCal(&wanted)) << index;
        PDPrefGetColorCal(&stored);
        // Turning calibrated colour on applies the stored calibration, so a refused one that had
        // been stored would show up on the screen here.
        PDPrefSetCalColor(true);
        EXPECT_EQ(std::memcmp(&stored, &kSRGB, sizeof stored), 0) << index;
        EXPECT_EQ(std::memcmp(&screen, &before, sizeof before), 0) << index;
    }

    PDColorCal withoutBlue = kSRGB;
    // x + y is exactly 1, so Z is 0, which is the limit that is still accepted.
    withoutBlue.white = xy(0.5, 0.5);
    EXPECT_TRUE(PDPrefSetColorCal(&withoutBlue));
    EXPECT_EQ(screen.whitePoint[2], 0);
}

TEST_F(Calibration, TheBuiltInOneIsDescribedAtOnceAndAppliedLater) {
    PrefSetColorCal();
    PDColorCal c;
    PDPrefGetColorCal(&c);
    const std::pair<Fixed, double> values[] = {{c.white.x, 0.3127}, {c.white.y, 0.329}, {c.red.x, 0.625},
                                               {c.red.y, 0.340},    {c.green.x, 0.280}, {c.green.y, 0.595},
                                               {c.blue.x, 0.155},   {c.blue.y, 0.070},  {c.greenGamma, 1.8}};
    for (const auto& [actual, expected] : values) EXPECT_NEAR(fixedToDouble(actual), expected, 0.001);

    // Depends on the destructor above, which leaves the screen's calibration empty after each
    // test.
    EXPECT_EQ(screen.matrix[0], 0);
    PDPrefSetCalColor(true);
    EXPECT_NEAR(fixedToDouble(screen.matrix[0]), 2.952, 0.0001);
}

}  // namespace
}  // namespace vern::test
