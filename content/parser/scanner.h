// Cuts a content stream into tokens. The common ones are read straight from the stream's buffer; whatever is unusual,
// or crosses the end of the buffer, is left to the object system's lexer, with the same result.
#pragma once

#include "content/parser/operator_lookup.h"
#include "objects/lexer.h"
#include "support/atoms/atoms.h"
#include "support/geometry/decimal.h"
#include "support/memory/containers.h"
#include "support/streams/stream.h"

namespace vern::content {

// Also an operand, which adds the kinds after End. An Object is an array or a dictionary that no operator reads, such
// as the properties of marked content, or a value that only such a one holds: it keeps its place and nothing more.
struct Token {
    // In this order, one comparison tells a number, and one range a mark.
    enum class Kind : uint16_t {
        Integer,
        Real,
        String,
        Name,
        Operator,
        End,
        ArrayMark,
        DictionaryMark,
        Array,
        Clip,
        Object
    };

    Kind kind;
    uint16_t length = 0;  // of a string or an array
    int32_t value = 0;    // an integer, a Fixed, an atom, an Op, PaintFlags, or where a string or an array begins
};

class Scanner {
public:
    // A string's bytes are appended to `strings`.
    [[gnu::always_inline]] Token next(KSStmRec& stream, Vector<uint8_t>& strings) {
        const Bytes buffered = stream.buffered();
        Cursor cursor{buffered.data(), buffered.data() + buffered.size()};
        Token token;
        if (!scan(cursor, strings, token)) [[unlikely]]
            return lex(stream, strings);
        stream.consume(size_t(cursor.at - buffered.data()));
        return token;
    }

    // The spelling of the last token, if that was Op::Unknown.
    const char* unknownWord() const { return lexed_.text; }

private:
    using Kind = Token::Kind;

    struct Cursor {
        const uint8_t* at;
        const uint8_t* end;

        bool atWordEnd() const { return at != end && !objects::isRegular(*at); }
    };

    // Each answers false to leave the token to the lexer.
    [[gnu::always_inline]] static bool scan(Cursor& cursor, Vector<uint8_t>& strings, Token& token) {
        while (cursor.at != cursor.end && objects::isWhiteSpace(*cursor.at)) ++cursor.at;
        if (cursor.at == cursor.end) return false;

        const uint8_t first = *cursor.at;
        if (isDigit(first) || first == '-' || first == '.') return scanNumber(cursor, token);
        if (first == '(') return scanString(cursor, strings, token);
        if (first == '/') return scanName(cursor, token);
        if (first != '[' && first != ']') return scanOperator(cursor, token);
        ++cursor.at;
        token = {Kind::Operator, 0, int32_t(first == '[' ? Op::BeginArray : Op::EndArray)};
        return true;
    }

    [[gnu::always_inline]] static bool scanNumber(Cursor& cursor, Token& token) {
        constexpr ptrdiff_t kLongest = 14;
        constexpr uint32_t kMostWhole = INT16_MAX;
        const uint8_t* const start = cursor.at;
        const bool negative = *cursor.at == '-';
        cursor.at += negative;

        uint32_t whole = 0;
        while (cursor.at != cursor.end && isDigit(*cursor.at) && whole <= kMostWhole)
            whole = whole * 10 + (*cursor.at++ - '0');
        if (cursor.at != cursor.end && *cursor.at == '.') {
            decimal::Fraction fraction;
            while (++cursor.at != cursor.end && isDigit(*cursor.at)) fraction.append(*cursor.at - '0');
            token = {Kind::Real, 0, fraction.toFixed(whole, negative)};
        } else {
            token = {Kind::Integer, 0, negative ? -int32_t(whole) : int32_t(whole)};
        }
        return cursor.atWordEnd() && cursor.at - start <= kLongest;
    }

    // Only one without escapes, line ends or parentheses inside.
    [[gnu::always_inline]] static bool scanString(Cursor& cursor, Vector<uint8_t>& strings, Token& token) {
        constexpr ptrdiff_t kLongest = 1024;
        const uint8_t* const start = ++cursor.at;
        for (; cursor.at != cursor.end && *cursor.at != ')'; ++cursor.at) {
            if (*cursor.at == '\\' || *cursor.at == '(' || *cursor.at == '\r') return false;
        }
        if (cursor.at == cursor.end || cursor.at - start > kLongest) return false;
        token = {Kind::String, uint16_t(cursor.at - start), int32_t(strings.size())};
        for (const uint8_t byte : Bytes(start, cursor.at++)) strings.push_back(byte);
        return true;
    }

    // Only one without escapes.
    [[gnu::always_inline]] static bool scanName(Cursor& cursor, Token& token) {
        const uint8_t* const start = ++cursor.at;
        while (cursor.at != cursor.end && objects::isPlainInName(*cursor.at)) ++cursor.at;
        if (!cursor.atWordEnd() || size_t(cursor.at - start) >= objects::kMaxWordLength) return false;
        token = {Kind::Name, 0, intern(asText({start, cursor.at}))};
        return true;
    }

    [[gnu::always_inline]] static bool scanOperator(Cursor& cursor, Token& token) {
        uint32_t key = 0;
        for (size_t length = 0; cursor.at != cursor.end && objects::isRegular(*cursor.at); ++length) {
            if (length == kMaxOperatorLength) return false;
            key = key << 8 | *cursor.at++;
        }
        const Op op = kOperatorTable.find(key);
        token = {Kind::Operator, 0, int32_t(op)};
        return op != Op::Unknown && cursor.at != cursor.end;
    }

    Token lex(KSStmRec& stream, Vector<uint8_t>& strings);

    objects::OvoToken lexed_;
};

}  // namespace vern::content
