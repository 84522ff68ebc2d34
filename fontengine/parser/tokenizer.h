// Cuts a font program into tokens, decrypting its eexec section on the way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "fontengine/parser/cipher.h"
#include "fontengine/parser/parse_procs.h"
#include "fontengine/parser/token.h"
#include "support/bytes.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

// What the first comment line says that the file is.
enum class HeaderKind : uint8_t {
    Type1,
    StandardComposite,
    StandardCompositeBody,
    Primogenital,
    PrimogenitalCSA,
    Derived,
    Rearranged,
    CMap,
    CIDFont,
    Composite,
};

// Every function ends the parse with a syntax error when the input is not what it reads.
class Tokenizer {
public:
    Tokenizer(Bytes program, T1ParseProcs& client);

    // Reads the opening comments; the tokens go on after them.
    HeaderKind readHeaderKind();

    Token next();

    // The next token, in a construct that the input must not end within.
    Token nextWithin();

    Token expect(TokenKind kind);
    void expectName(std::string_view executableName);

    // Reads up to the close bracket, and answers false for it.
    bool nextInArray(Token& token);

    // In an array of arrays: true on entering the next of them, false at the outer one's end.
    bool nextSubarray();

    // Fills `values` from a bracketed list that is no longer, and answers how many it held.
    size_t readArray(std::span<Fixed> values, Fixed (Token::*convert)() const = &Token::toFixed);
    size_t readArrayRest(std::span<Fixed> values, Fixed (Token::*convert)() const = &Token::toFixed);

    // A count, an operator such as RD, and that many bytes, which last as long as the tokenizer.
    Bytes readBinary(int tokensAfterCount = 0);

    // These pass over whole bracketed groups. An OriginalFont comment ends any skip.
    Token skipTo(std::initializer_list<TokenKind> kinds);
    void skipToName(std::string_view executableName);
    void skipGroupRest();

    // Two kinds of comment are followed by bytes that are no text.
    void skipCommentData(const Token& token);

    void forgetRFXComment() { sawRFXComment_ = false; }
    size_t offset() const { return position_; }

private:
    static constexpr int kEnd = -1;

    // Whether `count` more bytes can be read.
    bool has(size_t count) { return count <= limit_ - position_ || decryptAhead(count); }
    int peek(size_t ahead = 0) { return has(ahead + 1) ? data_[position_ + ahead] : kEnd; }
    int takeWithin();
    bool takeIf(char wanted);
    template <class Predicate>
    void skipWhile(Predicate predicate);
    void skipLine();
    std::string_view textFrom(size_t start) const;
    std::string_view readWord();

    Token scan();
    Token scanName(TokenKind kind, size_t start);
    Token scanNumber();
    Token scanString();
    Token scanHexString();
    void scanEscape();
    bool scanComment(Token& token);
    bool atNumber();
    void finishToken();

    void beginEexec();
    void decodeHexadecimalCipher();
    void endEexec();
    size_t programOffsetOfCipher(size_t offset) const;
    bool decryptAhead(size_t count);

    Bytes program_;
    T1ParseProcs& client_;
    HeaderKind headerKind_ = HeaderKind::Type1;

    // Decrypted bytes keep their offsets, so entering or leaving eexec only switches `data_`.
    Block<uint8_t[]> decrypted_;
    const uint8_t* data_;
    size_t position_ = 0;
    size_t limit_;  // `data_` is good up to here
    // The eexec section's cipher bytes: the program's own, or those of its hexadecimal digits, which are decoded to
    // the offset at which the digits begin and decrypted in place.
    Bytes cipher_;
    std::optional<size_t> hexadecimalStart_;
    Decryptor decryptor_{Decryptor::kEexecKey};
    bool decrypting_ = false;

    bool sawRFXComment_ = false;
    String string_;
};

}  // namespace vern::fontengine
