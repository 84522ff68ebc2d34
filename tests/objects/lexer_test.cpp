/*
 * Checks how the lexer cuts bytes into tokens, what it skips and which input it refuses. tokensOf
 * reads a stream to its end and writes the tokens as one line of text, so that a whole input is
 * compared with a single string. Each input runs once from memory and once through Trickle, and
 * both have to give the same line, wherever the refills fall.
 */
#include "objects/lexer.h"

#include "support/streams/stream.h"
#include "tests/common/objects_fixture.h"

namespace vern::objects {
namespace {

using namespace std::string_literals;
using std::string;

// Hands out one byte at a time, so that every token straddles refills.
class Trickle final : public KSStmRec {
public:
    explicit Trickle(std::string_view text) : left_(asBytes(text)) {}

private:
    Bytes fill() override {
        // An empty result marks the end of the stream, so nothing is taken from an empty rest.
        const Bytes byte = left_.first(left_.empty() ? 0 : 1);
        left_ = left_.subspan(byte.size());
        return byte;
    }

    Bytes left_;
};

// Each token as a letter for its kind, its value or text, and a bar.
string tokensOf(KSStm stm, bool skipComments = true) {
    string result;
    for (OvoToken token;;) {
        string pieces;
        // A string longer than the token's buffer arrives in pieces through this callback, and the
        // token holds the rest. The "+" shows where a piece ended: 511 bytes give one piece and an
        // empty rest.
        const auto collect = [](OvoToken* piece, void* text) {
            *static_cast<string*>(text) += string(piece->view()) + "+";
        };
        OvoLexGetToken(stm, skipComments, collect, &pieces, &token);
        switch (token.kind) {
        case OvoTokenKind::End: return result;
        case OvoTokenKind::Integer: result += "i" + std::to_string(token.value) + "|"; break;
        // Reals are fixed-point numbers with 16 bits of fraction: 1.5 is 98304 and -.5 is -32768,
        // while 40000.0 is too large and stops at 2147483647.
        case OvoTokenKind::Real: result += "r" + std::to_string(token.value) + "|"; break;
        case OvoTokenKind::Word: result += "w" + string(token.view()) + "|"; break;
        case OvoTokenKind::String: result += "s" + pieces + string(token.view()) + "|"; break;
        }
    }
}

using Lexer = test::ObjectsFixture;

TEST_F(Lexer, CutsTheSameTokensHoweverTheBytesArrive) {
    const string piece(511, 'x');
    const std::pair<string, string> cases[] = {
        {"12 0 R/Name[/]{}<<>>>)", "i12|i0|wR|w/Name|w[|w/|w]|w{|w}|w<<|w>>|w>|w)|"},
        {"+7 - 4-5 99999999999 -.5 1.5.3 . 40000.0", "i7|i0|i4|i2147483647|r-32768|r98304|r0|r2147483647|"},
        {"1e5 12A 1\f2 /A#20", "w1e5|w12A|w1\f2|w/A |"},
        // An escape is '#' and two hexadecimal digits, and never a zero byte; anything else stays as it stands.
        {"/Times#20New#20Roman /#41#6a /a#zz /a#4 /a#4/b# /x#00 /#2F#28#23 k#41",
         "w/Times New Roman|w/Aj|w/a#zz|w/a#4|w/a#4|w/b#|w/x#00|w//(#|wk#41|"},
        {R"pdf((a(b)c)(a\)b)(\101\1012\8\777\n\t))pdf", "sa(b)c|sa)b|sAA28\xff\n\t|"},
        {"(x\\\r\ny\\\nz)(a\rb\r\nc\n)", "sxyz|sa\nb\nc\n|"},
        {"<41 4\n2 4><><fF>", "sAB@|s|s\xff|"},
        {"% one\r5%two\0 6"s, "i5|w\0|i6|"s},
        {"(" + piece + "tail)(" + piece + ")", "s" + piece + "+tail|s" + piece + "+|"},
        {string(510, 'k'), "w" + string(510, 'k') + "|"},
    };
    for (const auto& [text, expected] : cases) {
        Trickle trickle(text);
        EXPECT_EQ(tokensOf(streamOver(text)), expected);
        EXPECT_EQ(tokensOf(&trickle), expected);
    }
    EXPECT_EQ(tokensOf(streamOver("%%EOF\n%%Page:%x 1"), false), "w%%EOF|w%%Page:|w%x|i1|");
}

TEST_F(Lexer, CountsWhatItSkipsAndLeavesTheTerminator) {
    KSStm stm = streamOver("% x\n5/A  ");
    OvoToken token;
    EXPECT_EQ(OvoLexGetToken(stm, true, nullptr, nullptr, &token), 4);
    // The "5" is token and position 4, so the "/" that ended it at 5 is still unread and begins
    // the next token with nothing skipped.
    EXPECT_EQ(stm->tell(), 5);
    EXPECT_EQ(OvoLexGetToken(stm, true, nullptr, nullptr, &token), 0);
    EXPECT_EQ(OvoLexGetToken(stm, true, nullptr, nullptr, &token), 2);
    EXPECT_EQ(token.kind, OvoTokenKind::End);
}

TEST_F(Lexer, RefusesWhatIsNoToken) {
    // A word of 510 bytes still passes, while 511 digits are too many. The percent signs count as
    // a token because comments are not skipped here.
    const std::pair<string, SyntaxError> cases[] = {
        {"(open", SyntaxError::UnterminatedString},    {"(\\", SyntaxError::UnterminatedString},
        {"<4G>", SyntaxError::BadHexString},           {"<41", SyntaxError::BadHexString},
        {string(511, '1'), SyntaxError::TokenTooLong}, {string(600, '%'), SyntaxError::TokenTooLong},
    };
    for (const auto& entry : cases)
        EXPECT_RAISES(entry.second, tokensOf(streamOver(entry.first), false)) << entry.first;
}

}  // namespace
}  // namespace vern::objects
