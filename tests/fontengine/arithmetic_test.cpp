/*
 * Checks the fixed-point arithmetic of the font engine, its matrix inversion, the conversion
 * between numbers and text, and the report of internal errors. Fixed counts in units of 1/65536
 * and Frac in units of 1/2^30. The expected values are exact integers except for the inversion,
 * which is compared with the same computation in doubles.
 */
#include "fontengine/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fontengine/results.h"
#include "fontengine/xnum.h"

namespace vern::fontengine {
namespace {

TEST(FracArithmetic, RoundsHalfAwayFromZeroAndSaturates) {
    EXPECT_EQ(FracMul(kFracOne, kFracOne), kFracOne);
    EXPECT_EQ(FracMul(3, kFracOne / 2), 2);
    EXPECT_EQ(FracMul(-3, kFracOne / 2), -2);
    // Read as Frac, both factors are -2. The product 4 lies beyond the largest Frac, which is just
    // under 2, so the result stays at the maximum.
    EXPECT_EQ(FracMul(kFixedMin, kFixedMin), kFixedMax);
    EXPECT_EQ(FracDiv(2, 3), 715827883);
    EXPECT_EQ(FracDiv(2, -3), -715827883);
    EXPECT_EQ(FracDiv(3, 1), kFixedMax);
    EXPECT_EQ(FracDiv(kFixedMin, -1), kFixedMax);
    // A zero divisor saturates towards the sign of the numerator instead of trapping.
    EXPECT_EQ(FracDiv(-1, 0), kFixedMin);
    EXPECT_EQ(FracSqrt(kFracOne / 4), kFracOne / 2);
}

TEST(MatrixInversion, AgreesWithDoublesFromTinyScalesToLargeOnes) {
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        // The scale steps through the powers of ten from 0.001 to 1000. The matrix is a rotation
        // with a slant, whose determinant is the square of the scale, so it is never singular
        // before rounding.
        const double scale = std::pow(10.0, i % 7 - 3), angle = random() % 6283 / 1000.0, slant = random() % 5 / 4.0;
        const double cosine = scale * std::cos(angle), sine = scale * std::sin(angle);
        const FixedMatrix m{doubleToFixed(cosine),
                            doubleToFixed(sine),
                            doubleToFixed(slant * cosine - sine),
                            doubleToFixed(slant * sine + cosine),
                            kFixedOne,
                            -2 * kFixedOne};
        // The doubles are taken back from the rounded matrix, so the comparison measures the error
        // of the inversion and not that of the input. The tolerance grows as the scale shrinks: at
        // scale 1 it is 5 times 2 units, or 10/65536.
        const double a = fixedToDouble(m.a), b = fixedToDouble(m.b), c = fixedToDouble(m.c), d = fixedToDouble(m.d);
        const double determinant = a * d - b * c, tolerance = (1 + 4 / scale / scale) * fixedToDouble(2);

        const FixedMatrix inverse = FixedMatrixInvertSafe(m).value();
        ASSERT_NEAR(fixedToDouble(inverse.a), d / determinant, tolerance);
        ASSERT_NEAR(fixedToDouble(inverse.b), -b / determinant, tolerance);
        ASSERT_NEAR(fixedToDouble(inverse.c), -c / determinant, tolerance);
        ASSERT_NEAR(fixedToDouble(inverse.d), a / determinant, tolerance);
        // With a translation of (1, -2), the inverse one combines two entries of the inverse with
        // weights 1 and 2, so it may be off by three times as much.
        ASSERT_NEAR(fixedToDouble(inverse.h), (-2 * c - d) / determinant, 3 * tolerance);
        ASSERT_NEAR(fixedToDouble(inverse.v), (2 * a + b) / determinant, 3 * tolerance);
    }
}

TEST(MatrixInversion, RefusesWhatIsSingularOrOverflows) {
    constexpr Fixed k1 = kFixedOne;
    // The first two have a determinant of zero. In the third, inverting 1/65536 gives 65536, which
    // Fixed cannot hold. The fourth has an inverse scale of about 993, which fits, but the
    // translation of 100 then becomes about -99300, which does not.
    for (const FixedMatrix& m : {FixedMatrix{}, FixedMatrix{k1, 2 * k1, 2 * k1, 4 * k1, 0, 0},
                                 FixedMatrix{1, 0, 0, k1, 0, 0}, FixedMatrix{66, 0, 0, 66, 100 * k1, 0}}) {
        EXPECT_FALSE(FixedMatrixInvertSafe(m)) << m.a;
    }
}

TEST(NumberText, IsReadAsFixed) {
    // Values out of range saturate by sign, and a huge negative exponent gives 0. Text that is no
    // number, such as one with two points or a radix above 36, gives kFixedMax as well, so that
    // answer alone does not tell the two cases apart. Rounding is to the nearest unit: 0.001 is
    // 65.536 units and becomes 66.
    const std::pair<const char*, Fixed> cases[] = {
        {"16#1F", 31 << 16},
        {"-8#17", -(15 << 16)},
        {"1.5e2", 150 << 16},
        {"-.5", -kFixedHalf},
        {"0.001", 66},
        {"+1500E-3", 3 * kFixedHalf},
        {"0.039625", 2597},
        {"0.99999999999999999999", kFixedOne},
        {"250000000000e-12", kFixedOne / 4},
        {"-40000", kFixedMin},
        {"1e99999999999", kFixedMax},
        {"1e-99999999999", 0},
        {"37#1", kFixedMax},
        {"-1.2.3", kFixedMax},
        {"", kFixedMax},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(T1ParseFixed(text), value) << text;
    EXPECT_EQ(T1ParseFrac("0.001"), 1073742);
    EXPECT_EQ(T1ParseFrac("0.00048828125"), kFracOne / 2048);
}

TEST(NumberText, IsWrittenShort) {
    // Five decimals are enough to read the same value back: one unit is written .00002, which is
    // 1.31 units and rounds to 1 again.
    const std::pair<Fixed, const char*> cases[] = {
        {0, "0"},           {0x18000, "1.5"},     {0xC000, ".75"}, {1, ".00002"}, {-0xFFFF, "-.99998"},
        {200 << 16, "200"}, {kFixedMin, "-32768"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FixedToCStringTrimmed(value), text);
}

TEST(CantHappen, ReportsAndReturns) {
    testing::internal::CaptureStderr();
    CantHappen(0, nullptr, "here", 7);
    // The texts are long enough for the report to be cut: the error number still appears, but the
    // line number does not.
    CantHappen(0x2A, std::string(300, 'm').c_str(), std::string(300, 's').c_str(), 8);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(">>in here at line 7"), std::string::npos);
    EXPECT_NE(shown.find("ErrID 0x2a"), std::string::npos);
    EXPECT_EQ(shown.find("line 8"), std::string::npos);
}

}  // namespace
}  // namespace vern::fontengine
