// Cuts a stream into PDF tokens. It knows nothing of objects, and allocates nothing.
#pragma once

#include <array>
#include <string_view>

#include <vern/types.h>

namespace vern::objects {

enum class OvoTokenKind : uint32_t {
    End = 0,
    Integer = 1,
    Real = 2,
    Word = 4,  // A name, with its slash and its escapes decoded; a keyword; a delimiter; or a comment that was not
               // skipped.
    String = 5,
};

struct OvoToken {
    static constexpr size_t kPieceLength = 511;

    OvoTokenKind kind = OvoTokenKind::End;
    int32_t value = 0;            // Of an Integer, or as a Fixed of a Real.
    char text[kPieceLength + 1];  // Followed by a zero. A string is decoded, and this is its last piece.
    uint16_t length = 0;

    std::string_view view() const { return {text, length}; }
    bool isInteger() const { return kind == OvoTokenKind::Integer; }
    bool isName() const { return kind == OvoTokenKind::Word && text[0] == '/'; }
    bool is(std::string_view word) const { return kind == OvoTokenKind::Word && view() == word; }
};

// Gets each full piece of a string before the lexer goes on with the next. Without one, those pieces are lost.
using OvoLongStringProc = void (*)(OvoToken* token, void* clientData);

// Reads one token and answers how many bytes of white space and comments came before it. The byte that ends a
// number, a name or a keyword stays in the stream.
int32_t OvoLexGetToken(KSStm stm, bool skipComments, OvoLongStringProc longStringProc, void* clientData,
                       OvoToken* token);

// Skips the rest of the line and the whole run of CR and LF after it. False if the stream was at its end already.
bool OvoStmSkipLine(KSStm stm);

// Form feed and NUL are not white space to this lexer.
constexpr bool isWhiteSpace(int byte) { return byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t'; }

// The most bytes in a number, a keyword, or a name with its slash.
inline constexpr size_t kMaxWordLength = 510;

enum CharClass : uint8_t {
    kEndsWord = 1 << 0,
    kEndsComment = 1 << 1,
    kStandsAlone = 1 << 2,
    kInInteger = 1 << 3,
    kInReal = 1 << 4,
    kPlainInName = 1 << 5,  // every byte but the one that begins an escape in a name
};

inline constexpr std::array<uint8_t, 256> OvoCharClass = [] {
    using namespace std::string_view_literals;
    std::array<uint8_t, 256> classes = {};
    classes.fill(kPlainInName);
    classes['#'] = 0;
    const auto add = [&](std::string_view bytes, int bits) {
        for (const char byte : bytes) classes[uint8_t(byte)] |= uint8_t(bits);
    };
    add("\t\n\r ", kEndsWord);
    add("\0\n\r"sv, kEndsComment);
    add("\0()<>[]{}"sv, kEndsWord | kStandsAlone);
    add("%/", kEndsWord);
    add("0123456789+-", kInInteger | kInReal);
    add(".", kInReal);
    return classes;
}();

// Whether the byte can stand inside a name or a keyword.
constexpr bool isRegular(uint8_t byte) { return !(OvoCharClass[byte] & kEndsWord); }

// Whether the byte can stand inside a name as the byte that it means, without the lexer's decoding.
constexpr bool isPlainInName(uint8_t byte) { return (OvoCharClass[byte] & (kEndsWord | kPlainInName)) == kPlainInName; }

}  // namespace vern::objects
