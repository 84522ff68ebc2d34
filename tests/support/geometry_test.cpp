/*
 * Checks 16.16 fixed-point arithmetic, its conversion to and from text, and the matrix, quad and
 * rectangle functions that work on such numbers. The arithmetic is compared with 128-bit integers
 * as a reference, while the geometric cases use figures that can be worked out by hand. Each test
 * builds its own values, so the tests share no state and need no order.
 */
#include "support/geometry/geometry.h"

#include <gtest/gtest.h>

#include <random>

namespace vern {
namespace {

constexpr Fixed fx(double value) { return doubleToFixed(value); }

TEST(Fixed, ProductsAndQuotientsAgreeWithWideArithmetic) {
    const auto clamped = [](__int128 value) { return Fixed(std::clamp<__int128>(value, kFixedMin, kFixedMax)); };
    std::vector<Fixed> values{0, 1, -1, kFixedOne, -kFixedOne, kFixedMax, kFixedMin, kFixedMin + 1};
    std::mt19937 random(1);
    // Shifts of 0 to 31 bits spread the samples over all magnitudes. Unshifted numbers would
    // nearly all be large, and most products would merely saturate.
    for (int i = 0; i < 320; ++i) values.push_back(Fixed(random()) >> i % 32);

    for (const Fixed a : values) {
        for (const Fixed b : values) {
            const __int128 product = __int128(a) * b;
            // Products round down, quotients towards zero. For -1 * 1 the low bits are 65535, so
            // the reference is (-1 - 65535) / 65536 = -1, where plain division would give 0.
            ASSERT_EQ(FixedMul(a, b), clamped((product - (product & 0xFFFF)) / 65536)) << a << " * " << b;
            ASSERT_EQ(FixedDiv(a, b), b == 0 ? kFixedMax : clamped(__int128(a) * 65536 / b)) << a << " / " << b;
        }
    }
}

TEST(Fixed, SaturatesAtTheInfinities) {
    // The positive infinity wins when both meet, and a finite addend does not pull kFixedMin back
    // into range.
    EXPECT_EQ(FixedAdd(kFixedMax, kFixedMin), kFixedMax);
    EXPECT_EQ(FixedAdd(kFixedMin, fx(5)), kFixedMin);
    EXPECT_EQ(FixedAdd(fx(32767), fx(2)), kFixedMax);
    EXPECT_EQ(DoubleToFixed(1e10), kFixedMax);
    EXPECT_EQ(FloatToFixed(-40000), kFixedMin);

    FixedRect rect = uniFixedRect;
    Rect16 enclosing;
    FixedRectToEncRect16(&rect, &enclosing);
    EXPECT_EQ(enclosing, uniRect16);
    FixedRectAlign(&rect);
    EXPECT_FALSE(FixedRectEmpty(&rect));
}

TEST(Fixed, ToText) {
    // The size includes the terminator: 12.345 in 5 bytes is "12.3", and in 4 bytes "12" without a
    // dangling point. A value that rounds to zero loses its sign, and kFixedMax is not rounded up
    // to 32768.
    const struct {
        Fixed value;
        int16_t precision;
        size_t size;
        const char* text;
    } cases[] = {{fx(1.5), 2, 16, "1.5"},      {fx(1.5), 0, 16, "2"},       {fx(-0.001), 2, 16, "0"},
                 {fx(-2.999), 2, 16, "-3"},    {fx(0.1), 4, 16, "0.1"},     {fx(12.345), 3, 5, "12.3"},
                 {fx(12.345), 3, 4, "12"},     {fx(1234), 0, 3, "12"},      {0, 9, 16, "0"},
                 {kFixedMin, 4, 16, "-32768"}, {kFixedMax, 0, 16, "32767"}, {kFixedMax, 2, 16, "32767.99"}};
    for (const auto& c : cases) {
        char text[16];
        FixedToCString(c.value, text, c.size, c.precision);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(Fixed, FromTextAndBackLosesNothing) {
    EXPECT_EQ(CStringToFixed(" +.5x"), kFixedHalf);
    EXPECT_EQ(CStringToFixed("99999999999999999999.5"), kFixedMax);
    EXPECT_EQ(CStringToFixed("-32768"), kFixedMin);
    for (Fixed value = -70'000; value < 70'000; value += 3) {
        char text[24];
        // One unit is 1/65536, about 0.000015, so six decimals are enough to tell neighbouring
        // values apart.
        FixedToCString(value, text, sizeof text, 6);
        ASSERT_EQ(CStringToFixed(text), value) << text;
    }
}

TEST(Matrix, ConcatenatesInvertsAndMapsRectangles) {
    FixedMatrix m{fx(2), 0, 0, fx(4), fx(10), fx(20)};
    FixedMatrixRotate(&m, fx(90));
    // The rotation applies before the scale and offset already in the matrix: (1, 0) turns to (0,
    // 1), then maps to (0 * 2 + 10, 1 * 4 + 20).
    EXPECT_EQ(transform(m, {fx(1), 0}), (FixedPoint{fx(10), fx(24)}));
    EXPECT_EQ(transformRect(m, {0, fx(1), fx(1), 0}), (FixedRect{fx(8), fx(24), fx(10), fx(20)}));

    FixedMatrix product = inverted(m);
    // The output is also the first operand, so the function must not overwrite entries it still
    // has to read.
    FixedMatrixConcat(&product, &product, &m);
    EXPECT_TRUE(FixedMatrixIsIdentity(&product));
    // The determinant is 1 * 4 - 2 * 2 = 0, and a matrix without an inverse yields the identity.
    EXPECT_EQ(inverted({fx(1), fx(2), fx(2), fx(4), 0, 0}), kIdentityMatrix);

    const FixedPoint origin{}, corner{fx(-3), fx(4)};
    EXPECT_EQ(FixedPointDistance(&origin, &corner), fx(5));
}

TEST(Quad, HoldsItsPointsWhereverItLies) {
    for (const double x : {0.0, -500.0, 20000.0}) {
        // The outside point and the quad beside it lie within the diamond's bounding box, so
        // comparing bounds is not enough. Products of such coordinates far exceed 32767 and would
        // saturate in Fixed.
        const FixedQuad diamond{{fx(x), fx(9000)}, {fx(x + 9000), 0}, {fx(x - 9000), 0}, {fx(x), fx(-9000)}};
        const FixedPoint inside{fx(x - 100), fx(4000)}, outside{fx(x + 6000), fx(6000)};
        EXPECT_TRUE(FixedPointInFixedQuad(&inside, &diamond)) << x;
        EXPECT_FALSE(FixedPointInFixedQuad(&outside, &diamond)) << x;
        EXPECT_TRUE(LineIntersectQuad(&inside, &outside, &diamond)) << x;

        const FixedQuad within = corners({fx(x - 5), fx(15), fx(x + 5), fx(5)});
        const FixedQuad beside = corners({fx(x + 7000), fx(8000), fx(x + 8000), fx(7000)});
        EXPECT_TRUE(FixedQuadOverlap(&diamond, &within)) << x;
        EXPECT_FALSE(FixedQuadOverlap(&diamond, &beside)) << x;
    }
}

TEST(Geometry, ANullPointerWritesNothingAndAnswersZero) {
    const FixedRect box{0, fx(10), fx(10), 0};
    const FixedQuad quad = corners(box);
    const FixedPoint centre{fx(5), fx(5)};
    FixedRect result = box;
    FixedRectUnion(&result, &box, nullptr);
    FixedMatrixTransformRect(&result, nullptr, &box);
    EXPECT_EQ(result, box);
    EXPECT_FALSE(FixedRectIntersect(&result, nullptr, &box));
    EXPECT_EQ(result, box);

    EXPECT_FALSE(FixedRectEqual(nullptr, nullptr));
    EXPECT_FALSE(FixedRectInFixedRect(nullptr, &box));
    EXPECT_FALSE(FixedPointInFixedQuad(&centre, nullptr));
    EXPECT_FALSE(FixedQuadOverlap(nullptr, &quad));
    EXPECT_EQ(FixedPointDistance(&centre, nullptr), 0);
    EXPECT_EQ(CStringToFixed(nullptr), 0);
}

}  // namespace
}  // namespace vern
