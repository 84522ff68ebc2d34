// The engine's numbers. `Fixed` and its operations are the support layer's; the operations on `Frac` here round, where
// the support layer's truncate. Everything saturates, and the two extreme values mean overflow.
#pragma once

#include <cstdint>
#include <optional>

#include "support/geometry/fixed.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

constexpr bool isSaturated(int32_t value) { return value == kFixedMax || value == kFixedMin; }

constexpr Fixed fixedSub(Fixed a, Fixed b) { return saturatingSub(a, b); }
constexpr Fixed fixedNegate(Fixed x) { return saturatingSub(0, x); }

// Rounds half away from zero. `bits` is from 1 to 62.
constexpr int64_t shiftRightRounding(int64_t value, int bits) {
    return (value + (int64_t{1} << (bits - 1)) - (value < 0)) >> bits;
}

// A Frac times a Frac is a Frac, and a Fixed times a Frac is a Fixed.
constexpr int32_t FracMul(int32_t a, Frac b) {
    return saturate<int32_t>(shiftRightRounding(int64_t{a} * b, kFracShift));
}

// The ratio of two numbers of one kind. A divisor of 0 saturates by the sign of `a`.
constexpr Frac FracDiv(int32_t a, int32_t b) {
    if (b == 0) return a < 0 ? kFixedMin : kFixedMax;
    return saturate<Frac>(shiftRightRounding(int64_t{a} * kFracOne * 2 / b, 1));
}

// 0 for a negative argument.
Frac FracSqrt(Frac a);

// Nothing when there is no inverse or it overflows. The first leaves the translation 0.
std::optional<FixedMatrix> FixedMatrixInvert2x2(const FixedMatrix& m);
std::optional<FixedMatrix> FixedMatrixInvertSafe(const FixedMatrix& m);

// At most five decimals and no needless zeros: "1.5", ".75", "-2".
String FixedToCStringTrimmed(Fixed value);

}  // namespace vern::fontengine
