// Decimal fractions, as they are read into a Fixed and written from one.
#pragma once

#include <array>

#include "support/geometry/fixed.h"

namespace vern::decimal {

// They are carried in 28 bits, which leaves room to multiply by ten.
inline constexpr int kFractionBits = 28;
inline constexpr uint32_t kFractionMask = (1U << kFractionBits) - 1;
inline constexpr int kExtraBits = kFractionBits - kFixedShift;
inline constexpr int kMaxPlacesWritten = 9;
inline constexpr int kMaxPlacesRead = 8;

// The value of one unit in each decimal place.
inline constexpr auto kPlaceValue = [] {
    std::array<uint32_t, kMaxPlacesWritten + 1> values{kFractionMask};
    for (size_t place = 1; place < values.size(); ++place) values[place] = values[place - 1] / 10;
    return values;
}();

// The digits after the point, as they come.
class Fraction {
public:
    void append(int digit) {
        if (places_ < kMaxPlacesRead) sum_ += uint32_t(digit) * kPlaceValue[++places_];
    }

    // Rounded to the nearest.
    Fixed toFixed(uint32_t whole, bool negative) const {
        const int64_t size = ((int64_t(whole) << kFractionBits) + sum_ + (1 << (kExtraBits - 1))) >> kExtraBits;
        return saturate<Fixed>(negative ? -size : size);
    }

private:
    uint32_t sum_ = 0;
    int places_ = 0;
};

}  // namespace vern::decimal
