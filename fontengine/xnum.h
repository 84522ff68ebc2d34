// A small floating-point number for what outgrows `Fixed`, and the reading of PostScript numbers with it.
// Being integer arithmetic, it gives the same bits on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "fontengine/arithmetic.h"

namespace vern::fontengine {

// mantissa * 2^(exponent - 30), where the mantissa is 0 or has its highest bit at 2^30.
class XNum {
public:
    XNum() = default;
    XNum(int64_t mantissa, int32_t exponent);

    static XNum fromInt(int32_t value) { return {value, kFracShift}; }
    static XNum fromFixed(Fixed value) { return {value, kFracShift - kFixedShift}; }

    // These round, and saturate.
    Fixed toFixed() const { return scaledTo(kFracShift - kFixedShift); }
    Frac toFrac() const { return scaledTo(0); }

    bool isZero() const { return mantissa_ == 0; }
    bool isNegative() const { return mantissa_ < 0; }

    XNum operator-() const { return {-mantissa_, exponent_}; }
    XNum operator+(XNum other) const;
    XNum operator-(XNum other) const { return *this + -other; }
    XNum operator*(XNum other) const;
    XNum operator/(XNum other) const;

    XNum sqrt() const;
    XNum timesPowerOfTen(int32_t power) const;

private:
    int32_t scaledTo(int32_t exponent) const;

    int32_t mantissa_ = 0;
    int32_t exponent_ = 0;
};

// "-12", "1.5e2", ".001" or "16#1F". Any other text gives a number that converts to the positive extreme.
XNum XNumParse(std::string_view text);

inline Fixed T1ParseFixed(std::string_view text) { return XNumParse(text).toFixed(); }
inline Frac T1ParseFrac(std::string_view text) { return XNumParse(text).toFrac(); }

// The integer, decimal or base#digits, that `text` starts with; saturating.
std::optional<int32_t> leadingInteger(std::string_view text);

}  // namespace vern::fontengine
