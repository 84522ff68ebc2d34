/*
 * Cuts a stream into tokens: words, numbers, strings, delimiters and, on request, comments.
 * OvoLexGetToken skips white space, puts the first byte into the token and picks a reader by that
 * byte's class; the reader takes the rest straight from the stream and closes the token with
 * finish. The byte that ends a word is only looked at and stays for the next call. Text is
 * gathered in the token's own buffer, so words have a greatest length, while long strings are
 * handed to a callback piece by piece.
 */
#include "objects/lexer.h"

#include <algorithm>

#include <vern/support/strings.h>

#include "objects/errors.h"
#include "support/arithmetic.h"
#include "support/bytes.h"
#include "support/geometry/fixed.h"
#include "support/streams/stream.h"

namespace vern::objects {
namespace {

constexpr int kEnd = KSStmRec::kEnd;

// Consumes bytes for as long as they pass the test, and answers how many.
template <class Test>
int64_t skipWhile(KSStmRec& stm, Test test) {
    int64_t skipped = 0;
    for (Bytes bytes = stm.available(); !bytes.empty(); bytes = stm.available()) {
        size_t count = 0;
        while (count < bytes.size() && test(bytes[count])) ++count;
        stm.consume(count);
        skipped += int64_t(count);
        // Stopping inside a piece means that a byte failed the test, and it stays in the stream. A
        // piece used up to its end says nothing yet, so the next one is fetched.
        if (count < bytes.size()) break;
    }
    return skipped;
}

bool consumeIf(KSStmRec& stm, int byte) {
    if (stm.peek() != byte) return false;
    stm.consume(1);
    return true;
}

// The buffer needs room for a zero after the text. Strings may hold zero bytes themselves, so
// their length is what counts.
void finish(OvoToken& token, OvoTokenKind kind, size_t length) {
    token.kind = kind;
    token.length = uint16_t(length);
    token.text[length] = '\0';
}

// Reads one string whose opening delimiter is already consumed. Each time the token's buffer fills
// up, the callback gets the piece and the buffer starts over, so the token finally holds only what
// came after the last full piece. That is empty when the length is an exact multiple of
// kPieceLength; without a callback, full pieces are dropped.
class StringReader {
public:
    StringReader(KSStmRec& stm, OvoToken& token, OvoLongStringProc proc, void* clientData)
        : stm_(stm), token_(token), proc_(proc), clientData_(clientData) {}

    void readLiteral() {
        // Starts at 1 for the parenthesis already read. Balanced pairs belong to the string, so
        // (a(b)c) gives a(b)c. Escaped ones are handled before the count and do not change it.
        for (int64_t depth = 1;;) {
            int byte = next();
            if (byte == '\\') {
                readEscape();
                continue;
            }
            if (byte == ')' && --depth == 0) break;
            if (byte == '(') ++depth;
            // Any line end, CR, LF or both, is stored as a single LF.
            if (byte == '\r') {
                consumeIf(stm_, '\n');
                byte = '\n';
            }
            store(byte);
        }
        finish(token_, OvoTokenKind::String, length_);
    }

    void readHexadecimal() {
        int high = -1;
        for (int byte = stm_.get(); byte != '>'; byte = stm_.get()) {
            if (isWhiteSpace(byte)) continue;
            const int digit = hexValue(byte);
            require(digit >= 0, SyntaxError::BadHexString);
            if (high >= 0) store(high << 4 | digit);
            // Alternates between keeping a first digit and having none. If one is left at the end,
            // its missing partner counts as 0: <9A7> gives the bytes 9A and 70.
            high = high >= 0 ? -1 : digit;
        }
        if (high >= 0) store(high << 4);
        finish(token_, OvoTokenKind::String, length_);
    }

private:
    static bool isOctal(int byte) { return byte >= '0' && byte <= '7'; }

    int next() {
        const int byte = stm_.get();
        require(byte != kEnd, SyntaxError::UnterminatedString);
        return byte;
    }

    void readEscape() {
        const int byte = next();
        switch (byte) {
        // A backslash at the end of a line joins it to the next, so nothing is stored.
        case '\r': consumeIf(stm_, '\n'); return;
        case '\n': return;
        case 'n': return store('\n');
        case 'r': return store('\r');
        case 't': return store('\t');
        case 'b': return store('\b');
        case 'f': return store('\f');
        default: break;
        }
        // Any other byte stands for itself, which covers the parentheses and the backslash.
        if (!isOctal(byte)) return store(byte);
        int value = byte - '0';
        // Takes three digits at most and leaves what follows: \0053 is the byte 5 and then the
        // character 3. Values above 255 lose their high bit in store, so \777 becomes 255.
        for (int digits = 1; digits < 3 && isOctal(stm_.peek()); ++digits) value = value * 8 + (stm_.get() - '0');
        store(value);
    }

    void store(int byte) {
        token_.text[length_++] = char(byte);
        if (length_ < OvoToken::kPieceLength) return;
        finish(token_, OvoTokenKind::String, std::exchange(length_, 0));
        if (proc_) proc_(&token_, clientData_);
    }

    KSStmRec& stm_;
    OvoToken& token_;
    OvoLongStringProc proc_;
    void* clientData_;
    size_t length_ = 0;
};

// Appends the regular bytes that come next to the token's first `length`, and narrows `shared` to the classes that all
// of them are in. Answers the new length.
size_t appendRegular(KSStmRec& stm, OvoToken& token, size_t length, unsigned& shared) {
    for (Bytes bytes = stm.available(); !bytes.empty(); bytes = stm.available()) {
        // Allows one byte more than a word may have, so that a word that is too long shows in the
        // check below while the copying stays bounded.
        const size_t limit = std::min(bytes.size(), kMaxWordLength + 1 - length);
        size_t count = 0;
        for (; count < limit; ++count) {
            const uint8_t classes = OvoCharClass[bytes[count]];
            if (classes & kEndsWord) break;
            shared &= classes;
            token.text[length + count] = char(bytes[count]);
        }
        stm.consume(count);
        length += count;
        require(length <= kMaxWordLength, SyntaxError::TokenTooLong);
        if (count < bytes.size()) break;
    }
    return length;
}

// A name spells a byte as '#' and two hexadecimal digits, as in /Times#20New#20Roman. A '#' that is followed by
// anything else stands for itself, and so does #00, since a name never holds a zero byte. Answers the new length.
[[gnu::cold]] size_t decodeNameEscapes(OvoToken& token, size_t length) {
    // Works in place, since the result never gets ahead of what is read, and begins after the
    // slash. "/A#20B" shrinks from 6 bytes to 4.
    size_t kept = 1;
    for (size_t at = 1; at < length; ++at, ++kept) {
        const int high = token.text[at] == '#' && at + 2 < length ? hexValue(uint8_t(token.text[at + 1])) : -1;
        const int low = high < 0 ? -1 : hexValue(uint8_t(token.text[at + 2]));
        const int byte = low < 0 ? 0 : high << 4 | low;
        // Moves to the second digit; the loop then steps past it.
        if (byte != 0) at += 2;
        token.text[kept] = byte != 0 ? char(byte) : token.text[at];
    }
    return kept;
}

void readWord(KSStmRec& stm, OvoToken& token) {
    // The classes that all of the word's bytes share say, without a second look at them, whether a name has an escape.
    unsigned shared = OvoCharClass[uint8_t(token.text[0])];
    size_t length = appendRegular(stm, token, 1, shared);
    if (!(shared & kPlainInName) && token.text[0] == '/') [[unlikely]]
        length = decodeNameEscapes(token, length);
    // Closes the text before the conversions, because CStringToInt32 gets no length and depends on
    // the zero at the end.
    finish(token, OvoTokenKind::Word, length);
    if (shared & kInInteger) {
        token.kind = OvoTokenKind::Integer;
        token.value = CStringToInt32(token.text);
    } else if (shared & kInReal) {
        token.kind = OvoTokenKind::Real;
        token.value = parseFixed(token.view());
    }
}

// The first word of a comment. Further percent signs belong to it, as in "%%EOF", except after a colon.
void readCommentWord(KSStmRec& stm, OvoToken& token) {
    // The classes do not matter for a comment, so nothing is tracked.
    unsigned shared = 0;
    size_t length = appendRegular(stm, token, 1, shared);
    while (token.text[length - 1] != ':' && consumeIf(stm, '%')) {
        // Checked before the store, since this percent sign does not pass through appendRegular's
        // own check.
        require(length < kMaxWordLength, SyntaxError::TokenTooLong);
        token.text[length] = '%';
        length = appendRegular(stm, token, length + 1, shared);
    }
    finish(token, OvoTokenKind::Word, length);
}

void readDelimiter(KSStmRec& stm, OvoToken& token, OvoLongStringProc proc, void* clientData) {
    const char first = token.text[0];
    // Doubled brackets are tried first, or "<<" would be taken for the start of a hexadecimal
    // string. A single '>' falls through to the last line as a word of its own.
    if ((first == '<' || first == '>') && consumeIf(stm, first)) {
        token.text[1] = first;
        return finish(token, OvoTokenKind::Word, 2);
    }
    if (first == '(') return StringReader(stm, token, proc, clientData).readLiteral();
    if (first == '<') return StringReader(stm, token, proc, clientData).readHexadecimal();
    finish(token, OvoTokenKind::Word, 1);
}

}  // namespace

// Answers how many bytes of white space and comments came before the token, limited to what 32
// bits can hold.
int32_t OvoLexGetToken(KSStm stm, bool skipComments, OvoLongStringProc longStringProc, void* clientData,
                       OvoToken* token) {
    int64_t skipped = 0;
    int first = stm->get();
    for (; isWhiteSpace(first) || (first == '%' && skipComments); first = stm->get()) {
        ++skipped;
        // The byte that ends the comment is left in the stream, and the loop looks at it next.
        if (first == '%') skipped += skipWhile(*stm, [](uint8_t byte) { return !(OvoCharClass[byte] & kEndsComment); });
    }

    token->text[0] = char(first);
    // The end must be ruled out before the value serves as an index into the class table. The byte
    // just stored is then replaced by the closing zero.
    if (first == kEnd) {
        finish(*token, OvoTokenKind::End, 0);
    } else if (OvoCharClass[size_t(first)] & kStandsAlone) {
        readDelimiter(*stm, *token, longStringProc, clientData);
    } else if (first == '%') {
        readCommentWord(*stm, *token);
    } else {
        readWord(*stm, *token);
    }
    return saturate<int32_t>(skipped);
}

// Skips all line ends that follow, so blank lines go too: from "a", two line ends and "b", it
// stops at "b". It answers false only if the stream was already at its end.
bool OvoStmSkipLine(KSStm stm) {
    const auto endsLine = [](uint8_t byte) { return byte == '\r' || byte == '\n'; };
    if (stm->peek() == kEnd) return false;
    skipWhile(*stm, [&](uint8_t byte) { return !endsLine(byte); });
    skipWhile(*stm, endsLine);
    return true;
}

}  // namespace vern::objects
