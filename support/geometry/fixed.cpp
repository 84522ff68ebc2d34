/*
 * Exports the 16.16 operations, mostly by forwarding to the inline versions, and converts between
 * Fixed values and decimal text. Reading gathers the whole part and a Fraction, which rounds and
 * saturates the result. Writing rounds the magnitude once, at the wanted number of places, and
 * then peels off digits from a 28-bit fraction, so that no later digit has to carry into an
 * earlier one.
 */
#include "support/geometry/fixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "support/bytes.h"
#include "support/geometry/decimal.h"

using namespace vern;
using namespace vern::decimal;

namespace {

struct Decimal {
    uint32_t whole;
    uint32_t fraction;
};

// Adds half a unit of the last place before the digits are cut off. For 1.5 with one place, scaled
// is 402653184 + 13421773, which gives whole 1 and fraction 147639501. A fraction no larger than
// one unit of the last place becomes 0.
Decimal rounded(uint32_t size, int places) {
    if (size % kFixedOne == 0) return {size / kFixedOne, 0};
    const uint64_t scaled = (uint64_t(size) << kExtraBits) + kPlaceValue[places] / 2 + 1;
    const uint32_t fraction = scaled & kFractionMask;
    return {uint32_t(scaled >> kFractionBits), fraction > kPlaceValue[places] ? fraction : 0};
}

}  // namespace

uint32_t vern::KSFracSqrt(uint32_t x) { return uint32_t(std::sqrt(double(x) / kFracOne) * kFracOne); }

Fixed vern::parseFixed(std::string_view text) {
    const char* next = text.begin();
    const auto take = [&](char c) { return next != text.end() && *next == c && ++next; };
    const auto atDigit = [&] { return next != text.end() && isDigit(*next); };

    while (next != text.end() && isSpace(*next)) ++next;
    const bool negative = !take('+') && take('-');

    // The loop stops once whole passes 32767, so it reaches 327679 at most and cannot overflow;
    // toFixed then saturates it.
    uint32_t whole = 0;
    while (atDigit() && whole <= INT16_MAX) whole = whole * 10 + (*next++ - '0');

    Fraction fraction;
    if (take('.')) {
        while (atDigit()) fraction.append(*next++ - '0');
    }
    return fraction.toFixed(whole, negative);
}

Fixed FixedAdd(Fixed a, Fixed b) { return fixedAdd(a, b); }
Fixed FixedMul(Fixed a, Fixed b) { return fixedMul(a, b); }
Fixed FixedDiv(Fixed a, Fixed b) { return fixedDiv(a, b); }
// Plain integers can share fixedDiv because a common scale cancels out: 1 and 2 give 0.5.
Fixed FixedDivInt32(int32_t a, int32_t b) { return fixedDiv(a, b); }
Fixed FixedDivInt16(int16_t a, int16_t b) { return fixedDiv(a, b); }

// Each product truncates on its own. The smallest Fixed times 0.5 gives 0, so two such products
// add up to 0, while factoring it out multiplies by 1 and keeps it.
Fixed FixedSumProducts(Fixed a, Fixed b, Fixed c, Fixed d) {
    // With a shared factor there is only one product to round.
    if (c == a) return fixedMul(a, fixedAdd(b, d));
    if (d == a) return fixedMul(a, fixedAdd(b, c));
    if (c == b) return fixedMul(b, fixedAdd(a, d));
    if (d == b) return fixedMul(b, fixedAdd(a, c));
    return fixedAdd(fixedMul(a, b), fixedMul(c, d));
}

// A negative value gives the root of its magnitude, so -4 gives 2.
Fixed FixedSqrt(Fixed x) { return doubleToFixed(std::sqrt(std::abs(fixedToDouble(x)))); }

float FixedToFloat(Fixed x) { return fixedToFloat(x); }
double FixedToDouble(Fixed x) { return fixedToDouble(x); }
Fixed FloatToFixed(float x) { return doubleToFixed(x); }
Fixed DoubleToFixed(double x) { return doubleToFixed(x); }

void FixedToCString(Fixed value, char* buffer, size_t size, int16_t precision) {
    if (!buffer || size == 0) return;
    const int places = std::clamp<int>(precision, 0, kMaxPlacesWritten);
    Decimal number = rounded(magnitude(value), places);
    // Rounding must not carry a positive number out of the range that can be read back.
    if (value > 0 && number.whole > INT16_MAX) number = {INT16_MAX, places > 0 ? kFractionMask : 0};

    std::array<char, sizeof "-32768.123456789"> text{};
    char* end = text.data();
    // A negative value that rounds to zero is written as 0, without a sign.
    if (value < 0 && (number.whole != 0 || number.fraction != 0)) *end++ = '-';
    end = std::to_chars(end, text.end(), number.whole).ptr;

    // The three bytes are the point, one digit and the terminator; with less room the fraction is
    // left out instead of ending in a bare point.
    const bool roomForAPlace = size_t(end - text.data()) + sizeof ".0" <= size;
    if (number.fraction != 0 && roomForAPlace) {
        *end++ = '.';
        // Stops early once the remainder is within one unit of the last place, which drops
        // trailing zeros: 1.5 with three places is written as 1.5.
        for (int left = places; left > 0 && number.fraction > kPlaceValue[left]; --left) {
            number.fraction *= 10;
            *end++ = char('0' + (number.fraction >> kFractionBits));
            number.fraction &= kFractionMask;
        }
    }
    copyToBuffer({text.data(), end}, buffer, int32_t(std::min(size, text.size())));
}

Fixed CStringToFixed(const char* text) { return text ? parseFixed(text) : 0; }
