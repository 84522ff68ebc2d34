// Integer arithmetic that says what happens at the ends of the range.
#pragma once

#include <cstdint>
#include <limits>

namespace vern {

constexpr int32_t wrappingAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t wrappingSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
constexpr int32_t wrappingMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
constexpr int32_t wrappingNegate(int32_t a) { return wrappingSub(0, a); }

// The value of type T that is nearest to `value`.
template <class T>
constexpr T saturate(int64_t value) {
    static_assert(sizeof(T) < sizeof(int64_t));
    // T may be int8_t: these are numbers, not characters.
    // NOLINTNEXTLINE(bugprone-signed-char-misuse)
    constexpr int64_t kMin = std::numeric_limits<T>::min(), kMax = std::numeric_limits<T>::max();
    return T(value < kMin ? kMin : value > kMax ? kMax : value);
}

constexpr int32_t saturatingAdd(int32_t a, int32_t b) { return saturate<int32_t>(int64_t(a) + b); }
constexpr int32_t saturatingSub(int32_t a, int32_t b) { return saturate<int32_t>(int64_t(a) - b); }

constexpr uint32_t magnitude(int32_t value) { return value < 0 ? 0 - uint32_t(value) : uint32_t(value); }

// For values that are not negative.
template <class T>
constexpr T divideRoundingUp(T value, T divisor) {
    return value / divisor + (value % divisor != 0);
}

template <class T>
constexpr T roundUp(T value, T multiple) {
    return divideRoundingUp(value, multiple) * multiple;
}

}  // namespace vern
