/*
 * Reads PostScript number text into XNum values and does their arithmetic in integers.
 * `NumberText` takes the text apart from the left, `parseMagnitude` builds the unsigned value from
 * the pieces, and `XNumParse` adds the sign and insists that nothing is left over. The operators
 * may hand the constructor an unnormalised 64-bit mantissa, since it normalises what it gets; the
 * conversions rely on that form.
 */
#include "fontengine/xnum.h"

#include <algorithm>
#include <bit>

#include "support/bytes.h"

namespace vern::fontengine {
namespace {

constexpr int kMantissaBits = 31;
constexpr int kMaxBase = 36;

// Far beyond what any Fixed can tell apart from zero or from infinity.
constexpr int32_t kMaxPowerOfTen = 1000;

constexpr int32_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
constexpr int32_t kLargestStep = std::size(kPowersOfTen) - 1;

// A shift by more than the mantissa has leaves nothing.
int64_t shiftedDown(int32_t mantissa, int32_t bits) {
    if (bits == 0) return mantissa;
    return bits > kMantissaBits ? 0 : shiftRightRounding(mantissa, bits);
}

// Takes a number apart from left to right.
class NumberText {
public:
    explicit NumberText(std::string_view text) : rest_(text) {}

    bool atEnd() const { return rest_.empty(); }

    bool take(char wanted) {
        if (!rest_.starts_with(wanted)) return false;
        rest_.remove_prefix(1);
        return true;
    }

    // Whether it is a minus.
    bool takeSign() { return !take('+') && take('-'); }

    std::string_view takeDigits(int base = 10) {
        size_t count = 0;
        while (count < rest_.size() && digitValue(rest_[count]) < base) ++count;
        const std::string_view digits = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return digits;
    }

    std::optional<int32_t> takeInteger(int base = 10) {
        // `digitValue` answers 36 for what is no digit, so a larger base would swallow every
        // character. The base is therefore capped for the taking and refused afterwards. With base
        // 0 no digit qualifies, and the result is empty too.
        const std::string_view digits = takeDigits(std::min(base, kMaxBase));
        if (digits.empty() || base > kMaxBase) return std::nullopt;
        return valueOf(digits, base);
    }

    static int32_t valueOf(std::string_view digits, int base = 10) {
        int32_t value = 0;
        for (char c : digits) value = saturate<int32_t>(int64_t{value} * base + digitValue(c));
        return value;
    }

private:
    static int digitValue(char c) {
        if (isDigit(c)) return c - '0';
        const char letter = toUpperAscii(c);
        return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 10 : kMaxBase;
    }

    std::string_view rest_;
};

// The digits as an integer, times ten to the `power`. Those beyond the mantissa's nine count as zeros.
XNum decimalValue(std::string_view digits, int64_t power) {
    constexpr size_t kSignificantDigits = 9;
    // Leading zeros must not use up the nine places. When there is nothing but zeros the search
    // gives npos, and `min` makes that remove them all.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const std::string_view significant = digits.substr(0, kSignificantDigits);
    // Each digit dropped at the end raises the power by one: "12345678901" becomes 123456789 with
    // 2 added to the power.
    power += std::ssize(digits) - std::ssize(significant);
    return XNum::fromInt(NumberText::valueOf(significant)).timesPowerOfTen(saturate<int32_t>(power));
}

std::optional<XNum> parseMagnitude(NumberText& text) {
    const std::string_view whole = text.takeDigits();
    if (text.take('#')) {
        const std::optional<int32_t> value = text.takeInteger(NumberText::valueOf(whole));
        if (!value) return std::nullopt;
        return XNum::fromInt(*value);
    }
    const std::string_view fraction = text.take('.') ? text.takeDigits() : std::string_view();
    if (whole.empty() && fraction.empty()) return std::nullopt;

    int32_t power = 0;
    if (text.take('e') || text.take('E')) {
        const bool negative = text.takeSign();
        power = text.takeInteger().value_or(0) * (negative ? -1 : 1);
    }
    // For "1.5e2" this is 1 plus 5 * 10^-1, times 10^2, which makes 150.
    return (decimalValue(whole, 0) + decimalValue(fraction, -std::ssize(fraction))).timesPowerOfTen(power);
}

}  // namespace

// Brings the mantissa to exactly 31 bits. The integer 1 comes as mantissa 1 and exponent 30, is 30
// bits short, and ends as 2^30 with exponent 0.
XNum::XNum(int64_t mantissa, int32_t exponent) {
    if (mantissa == 0) return;
    const auto excessOf = [](int64_t m) { return int(std::bit_width(uint64_t(m < 0 ? -m : m))) - kMantissaBits; };
    // Rounding may carry into another bit, and then takes a second turn.
    for (int excess; (excess = excessOf(mantissa)) != 0; exponent += excess) {
        mantissa = excess > 0 ? shiftRightRounding(mantissa, excess) : mantissa << -excess;
    }
    mantissa_ = int32_t(mantissa);
    exponent_ = exponent;
}

// The value in units of 2^(exponent - 30). For 1.0 as a Fixed, `exponent` is 14 and the stored one
// 0, so 2^30 shifts down by 14 to 65536. A higher stored exponent would need a shift up, for which
// the mantissa has no room, so it saturates.
int32_t XNum::scaledTo(int32_t exponent) const {
    if (isZero()) return 0;
    if (exponent_ > exponent) return isNegative() ? kFixedMin : kFixedMax;
    return int32_t(shiftedDown(mantissa_, exponent - exponent_));
}

XNum XNum::operator+(XNum other) const {
    if (isZero()) return other;
    if (other.isZero()) return *this;
    const int32_t exponent = std::max(exponent_, other.exponent_);
    return {shiftedDown(mantissa_, exponent - exponent_) + shiftedDown(other.mantissa_, exponent - other.exponent_),
            exponent};
}

XNum XNum::operator*(XNum other) const {
    return {int64_t{mantissa_} * other.mantissa_, exponent_ + other.exponent_ - kFracShift};
}

XNum XNum::operator/(XNum other) const { return {FracDiv(mantissa_, other.mantissa_), exponent_ - other.exponent_}; }

XNum XNum::sqrt() const {
    // Only an even exponent can be halved. For 2.0 it is 1, so the mantissa drops from 1 to 0.5
    // and the exponent rises to 2; the root 0.707 with exponent 1 is 1.414.
    const int32_t odd = exponent_ & 1;
    return {FracSqrt(Frac(shiftedDown(mantissa_, odd))), (exponent_ + odd) / 2};
}

XNum XNum::timesPowerOfTen(int32_t power) const {
    XNum result = *this;
    // Goes in steps of at most 10^8: a power of -10 divides by 10^8 and then by 100.
    for (auto left = int32_t(std::min<uint32_t>(magnitude(power), kMaxPowerOfTen)); left > 0; left -= kLargestStep) {
        const XNum factor = fromInt(kPowersOfTen[std::min(left, kLargestStep)]);
        result = power < 0 ? result / factor : result * factor;
    }
    return result;
}

XNum XNumParse(std::string_view text) {
    constexpr int32_t kMalformedExponent = 30000;
    NumberText number(text);
    const bool negative = number.takeSign();
    const std::optional<XNum> value = parseMagnitude(number);
    // This exponent stays far above those that `scaledTo` is asked for, so the number saturates; a
    // minus in the text is ignored.
    if (!value || !number.atEnd()) return {1, kMalformedExponent};
    return negative ? -*value : *value;
}

std::optional<int32_t> leadingInteger(std::string_view text) {
    NumberText number(text);
    const bool hasSign = text.starts_with('-') || text.starts_with('+');
    const bool negative = number.takeSign();
    std::optional<int32_t> value = number.takeInteger();
    if (value && number.take('#')) value = number.takeInteger(*value).value_or(0);
    // A sign without digits reads as 0, and text with neither gives nothing. "12abc" gives 12,
    // "16#1F" gives 31 and "16#" gives 0.
    if (!value) return hasSign ? std::optional(0) : std::nullopt;
    return negative ? -*value : *value;
}

}  // namespace vern::fontengine
