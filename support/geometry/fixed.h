// 16.16 arithmetic. These are the exported operations, inline: every point and glyph passes through them.
#pragma once

#include <string_view>

#include <vern/support/geometry.h>

#include "support/arithmetic.h"

namespace vern {

inline constexpr int kFixedShift = 16;
inline constexpr int kFracShift = 30;
inline constexpr Frac kFracOne = 1 << kFracShift;

constexpr Fixed intToFixed(int32_t value) { return saturate<Fixed>(int64_t(value) * kFixedOne); }
constexpr double fixedToDouble(Fixed x) { return x / 65536.0; }
constexpr float fixedToFloat(Fixed x) { return float(x) / 65536.0F; }

// Toward zero. Not a number gives 0.
constexpr Fixed doubleToFixed(double value) {
    const double scaled = value * 65536.0;
    if (scaled > double(kFixedMin) && scaled < double(kFixedMax)) return Fixed(scaled);
    return scaled > 0 ? kFixedMax : scaled < 0 ? kFixedMin : 0;
}

// To whole units, from -32768 to 32768. Halves round up.
constexpr int32_t fixedFloor(Fixed x) { return x >> kFixedShift; }
constexpr int32_t fixedCeil(Fixed x) { return int32_t((int64_t(x) + kFixedOne - 1) >> kFixedShift); }
constexpr int32_t fixedRound(Fixed x) { return int32_t((int64_t(x) + kFixedHalf) >> kFixedShift); }

constexpr Fixed fixedAbs(Fixed x) { return saturate<Fixed>(magnitude(x)); }

constexpr Fixed fixedAdd(Fixed a, Fixed b) {
    if (a == kFixedMax || b == kFixedMax) return kFixedMax;
    if (a == kFixedMin || b == kFixedMin) return kFixedMin;
    return saturatingAdd(a, b);
}

constexpr Fixed fixedMul(Fixed a, Fixed b) { return saturate<Fixed>(int64_t(a) * b >> kFixedShift); }
constexpr Fixed fixedDiv(Fixed a, Fixed b) { return b == 0 ? kFixedMax : saturate<Fixed>(int64_t(a) * kFixedOne / b); }

// The names by which the font engine knows them.
constexpr Fixed FixedMulCopy(Fixed a, Fixed b) { return fixedMul(a, b); }
constexpr Fixed FixedDivCopy(Fixed a, Fixed b) { return fixedDiv(a, b); }

// The 2.30 counterparts, truncating like those above. A Fixed times a Frac is a Fixed.
constexpr int32_t KSFracMul(int32_t a, Frac b) { return saturate<int32_t>(int64_t(a) * b >> kFracShift); }
constexpr Frac KSFracDiv(int32_t a, int32_t b) {
    return b == 0 ? kFixedMax : saturate<Frac>(int64_t(a) * kFracOne / b);
}
uint32_t KSFracSqrt(uint32_t x);

// CStringToFixed, for text that need not end in a zero.
Fixed parseFixed(std::string_view text);

}  // namespace vern
