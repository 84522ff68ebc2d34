/*
 * Turns the text of a token into the integer, fixed-point, boolean or text value that a key calls
 * for, and ends the parse with a syntax error when a token of that kind cannot stand for it.
 */
#include "fontengine/parser/token.h"

#include "fontengine/parser/parse_procs.h"
#include "fontengine/xnum.h"

namespace vern::fontengine {
namespace {

// Wraps, since a code of four bytes may have its top bit set.
std::optional<int32_t> hexadecimalValue(std::string_view text) {
    // Stays empty when there is no digit at all, so that "<>" is an error and not 0. White space
    // and the closing bracket are passed over: "00 1F>" gives 31.
    std::optional<uint32_t> value;
    for (char c : text) {
        if (const int digit = hexValue(c); digit >= 0) value = value.value_or(0) << 4 | digit;
    }
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
}

Fixed numberWith(const Token& token, int fractionBits, Fixed (*parseReal)(std::string_view)) {
    if (!token.is(TokenKind::Number)) T1ParseRaise(ParseResult::Syntax);
    if (token.isReal) return parseReal(token.text);
    // Shifted in 64 bits and then clamped, so that an integer too large for the format becomes the
    // nearest limit instead of wrapping.
    return saturate<int32_t>(int64_t{token.toInteger()} << fractionBits);
}

}  // namespace

int32_t Token::toInteger() const {
    std::optional<int32_t> value;
    if (is(TokenKind::HexString)) value = hexadecimalValue(text);
    if (is(TokenKind::Number)) value = leadingInteger(text);
    if (!value) T1ParseRaise(ParseResult::Syntax);
    return *value;
}

int32_t Token::toCount(int32_t limit) const {
    const int32_t count = toInteger();
    if (count < 0 || count > limit) T1ParseRaise(ParseResult::Syntax);
    return count;
}

Fixed Token::toFixed() const { return numberWith(*this, kFixedShift, T1ParseFixed); }

Frac Token::toFrac() const { return numberWith(*this, kFracShift, T1ParseFrac); }

bool Token::toBoolean() const {
    if (!isName("true") && !isName("false")) T1ParseRaise(ParseResult::Syntax);
    return text == "true";
}

std::string_view Token::toText() const {
    if (!is(TokenKind::LiteralName) && !is(TokenKind::StringText)) T1ParseRaise(ParseResult::Syntax);
    return text;
}

}  // namespace vern::fontengine
