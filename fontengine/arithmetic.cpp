#include "fontengine/arithmetic.h"

#include <cmath>
#include <cstdio>

namespace vern::fontengine {
namespace {

constexpr Fixed fracToFixed(int64_t value) {
    constexpr int kShift = kFracShift - kFixedShift;
    return Fixed((value + (1 << (kShift - 1))) >> kShift);
}

// b * d / a, with the division done on whichever factor it cannot overflow.
Fixed productOver(Fixed b, Fixed d, Fixed a) {
    if (magnitude(b) < magnitude(a)) return FracMul(d, FracDiv(b, a));
    if (magnitude(d) < magnitude(a)) return FracMul(b, FracDiv(d, a));
    const Fixed ratio = fixedDiv(b, a);
    return isSaturated(ratio) ? ratio : fixedMul(d, ratio);
}

// (1 - b * c) / a; where the product overflows, the 1 no longer matters.
Fixed complementOver(Fixed b, Fixed c, Fixed a) {
    const Fixed product = fixedMul(b, c);
    if (!isSaturated(product)) return fixedDiv(fixedSub(kFixedOne, product), a);
    if (magnitude(b) > magnitude(c)) std::swap(b, c);
    return fixedNegate(fixedMul(fixedDiv(b, a), c));
}

// Elimination with `a` as the pivot, which keeps clear of the determinant: that overflows long before the inverse does.
std::optional<FixedMatrix> invertPivoted(Fixed a, Fixed b, Fixed c, Fixed d) {
    const Frac ratio = FracDiv(c, a);
    if (isSaturated(ratio)) return std::nullopt;
    const Fixed rest = fixedSub(d, FracMul(b, ratio));

    FixedMatrix inverse{};
    if (magnitude(rest) < kFixedOne) {
        inverse.d = fixedDiv(kFixedOne, rest);
        inverse.c = fixedNegate(FracMul(inverse.d, ratio));
    } else {
        const Frac reciprocal = FracDiv(kFixedOne, rest);
        inverse.d = fracToFixed(reciprocal);
        inverse.c = fracToFixed(-int64_t{FracMul(ratio, reciprocal)});
    }
    const Fixed b1 = productOver(b, inverse.d, a);
    inverse.b = fixedNegate(b1);
    inverse.a = complementOver(b, inverse.c, a);
    if (isSaturated(rest) || isSaturated(inverse.d) || isSaturated(b1) || magnitude(inverse.a) >= kFixedMax) {
        return std::nullopt;
    }
    return inverse;
}

std::optional<Fixed> negatedSumOfProducts(Fixed a, Fixed b, Fixed c, Fixed d) {
    const Fixed sum = fixedAdd(fixedMul(a, b), fixedMul(c, d));
    if (isSaturated(sum)) return std::nullopt;
    return -sum;
}

}  // namespace

Frac FracSqrt(Frac a) { return a <= 0 ? 0 : Frac(std::lround(std::sqrt(double(a) * kFracOne))); }

std::optional<FixedMatrix> FixedMatrixInvert2x2(const FixedMatrix& m) {
    if (magnitude(m.c) <= magnitude(m.a)) return invertPivoted(m.a, m.b, m.c, m.d);
    const std::optional<FixedMatrix> swapped = invertPivoted(m.c, m.d, m.a, m.b);
    if (!swapped) return std::nullopt;
    return FixedMatrix{swapped->b, swapped->a, swapped->d, swapped->c, 0, 0};
}

std::optional<FixedMatrix> FixedMatrixInvertSafe(const FixedMatrix& m) {
    const std::optional<FixedMatrix> linear = FixedMatrixInvert2x2(m);
    if (!linear) return std::nullopt;
    const std::optional<Fixed> h = negatedSumOfProducts(m.h, linear->a, m.v, linear->c);
    const std::optional<Fixed> v = negatedSumOfProducts(m.h, linear->b, m.v, linear->d);
    if (!h || !v) return std::nullopt;
    return FixedMatrix{linear->a, linear->b, linear->c, linear->d, *h, *v};
}

String FixedToCStringTrimmed(Fixed value) {
    if (value == 0) return "0";
    const uint32_t whole = magnitude(value) >> kFixedShift;
    const int64_t fraction = magnitude(value) % kFixedOne;
    const int decimals = int(shiftRightRounding(fraction * 100000, kFixedShift));

    // A precision of 0 prints nothing for a whole part of 0.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.0u.%05d", value < 0 ? "-" : "", whole, decimals);
    String text(buffer);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace vern::fontengine
