// One token of a font program, and the values it can stand for.
#pragma once

#include <cstdint>
#include <string_view>

#include "fontengine/arithmetic.h"

namespace vern::fontengine {

enum class TokenKind : uint8_t {
    StringText,
    LiteralName,
    HexString,
    Number,
    Open,   // [ or {
    Close,  // ] or }
    OriginalFontComment,
    EndCompositeComment,
    CheckSumComment,
    RFXComment,
    BeginDataComment,
    SubCategoryComment,
    StartRearrangedComment,
    ExecutableName,
    End,
};

// The conversions end the parse with a syntax error for a token of another kind.
struct Token {
    static constexpr size_t kMaxNameLength = 127;

    TokenKind kind = TokenKind::End;
    bool isReal = false;  // a number with a fraction or an exponent

    // A name without its slash; a hexadecimal string with its closing bracket; a string's
    // contents, which unlike the others last only until the next string is read.
    std::string_view text;

    bool is(TokenKind other) const { return kind == other; }
    bool isName(std::string_view executableName) const {
        return kind == TokenKind::ExecutableName && text == executableName;
    }

    // Of a number, without its fraction, or of a hexadecimal string.
    int32_t toInteger() const;

    // The same, from 0 to `limit`.
    int32_t toCount(int32_t limit = INT32_MAX) const;

    Fixed toFixed() const;
    Frac toFrac() const;
    bool toBoolean() const;

    // Of a literal name or a string; the second is cut to the longest name of a glyph or font.
    std::string_view toText() const;
    std::string_view toName() const { return toText().substr(0, kMaxNameLength); }
};

}  // namespace vern::fontengine
