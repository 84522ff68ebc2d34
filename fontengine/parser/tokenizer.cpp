/*
 * Cuts a font program into tokens, in clear text and within its eexec section alike. The byte
 * helpers work on data_, position_ and limit_; scan builds a token with them, and next adds the
 * passage into and out of the encrypted section. The array and binary readers rest on next, while
 * skipTo chooses between the two. beginEexec points data_ at a buffer that decryptAhead fills
 * piece by piece, and endEexec points it back at the program. readHeaderKind has to run before the
 * first closefile, because the header kind decides whether reading goes on after it.
 */
#include "fontengine/parser/tokenizer.h"

#include <algorithm>
#include <array>

namespace vern::fontengine {
namespace {

using namespace std::string_view_literals;

constexpr size_t kMaxTokenLength = 16384;
constexpr size_t kEexecSeedLength = 4;
constexpr size_t kCheckSumDataLength = 11;
constexpr size_t kRFXDataLength = 23;

// The end of the eexec section is known only on reaching it, so decryption keeps just ahead.
constexpr size_t kDecryptionStride = 2048;

enum CharacterClass : uint8_t { kRegular, kDelimiter, kWhiteSpace };

constexpr auto kCharacterClasses = [] {
    std::array<CharacterClass, 256> classes{};
    for (uint8_t c : "%()/<>[]{}"sv) classes[c] = kDelimiter;
    // The sv suffix keeps the whole length; a view made from a plain literal would end at the zero
    // byte in front. Bytes in neither list, those above 127 included, are regular.
    for (uint8_t c : "\0\b\t\n\f\r "sv) classes[c] = kWhiteSpace;
    return classes;
}();

// A negative value stands for no byte; it belongs to no class and must not reach the table.
constexpr auto isRegular = [](int c) { return c >= 0 && kCharacterClasses[c] == kRegular; };
constexpr auto isWhiteSpace = [](int c) { return c >= 0 && kCharacterClasses[c] == kWhiteSpace; };
constexpr auto isOctalDigit = [](int c) { return c >= '0' && c <= '7'; };
constexpr auto isBlank = [](int c) { return c == ' ' || c == '\t'; };
constexpr auto isLineEnd = [](int c) { return c == '\n' || c == '\r'; };
constexpr auto isHexadecimalDigit = [](int c) { return hexValue(c) >= 0; };

template <class Kind>
struct Keyword {
    std::string_view text;
    Kind kind;
    bool isPrefix = false;

    // Exact words keep ZarvoStdCompFont apart from ZarvoStdCompFont_BDY whatever the order of the
    // rows. A prefix also takes a word that has something attached.
    bool matches(std::string_view word) const { return isPrefix ? word.starts_with(text) : word == text; }
};

// The words that follow "%%", and those that follow a single "%".
constexpr Keyword<TokenKind> kStructuredComments[] = {
    {"OriginalFont:", TokenKind::OriginalFontComment},
    {"EndZarvoStdCompFont_BDY", TokenKind::EndCompositeComment, true},
    {"CheckSum", TokenKind::CheckSumComment},
    {"RFX", TokenKind::RFXComment},
    {"BeginData:", TokenKind::BeginDataComment},
};
constexpr Keyword<TokenKind> kPrivateComments[] = {
    {"ZRVResourceSubCategory:", TokenKind::SubCategoryComment},
    {"ZRVStartRearrangedFont", TokenKind::StartRearrangedComment},
};

// What the Document Structuring Conventions put between "%!" and their version number.
constexpr std::string_view kConventionsPrefix = "PS-Adobe-";

constexpr Keyword<HeaderKind> kHeaderWords[] = {
    {"ZarvoStdCompFont", HeaderKind::StandardComposite}, {"ZarvoStdCompFont_BDY", HeaderKind::StandardCompositeBody},
    {"ZarvoPrimogenitalFont", HeaderKind::Primogenital}, {"ZarvoPrimogenitalFont_CSA", HeaderKind::PrimogenitalCSA},
    {"ZarvoDerivedFont", HeaderKind::Derived},           {"Resource-Font", HeaderKind::Rearranged, true},
    {"Resource-CMap", HeaderKind::CMap, true},           {"ZarvoCompositeEncoding", HeaderKind::CMap},
    {"Resource-CIDFont", HeaderKind::CIDFont, true},     {"ZarvoCompositeFont", HeaderKind::Composite},
    {"ZarvoCompositeFont_BDY", HeaderKind::Composite},
};

template <class Kind>
std::optional<Kind> classify(std::span<const Keyword<Kind>> keywords, std::string_view word) {
    for (const Keyword<Kind>& keyword : keywords) {
        if (keyword.matches(word)) return keyword.kind;
    }
    return std::nullopt;
}

}  // namespace

Tokenizer::Tokenizer(Bytes program, T1ParseProcs& client)
    : program_(program), client_(client), data_(program.data()), limit_(program.size()), cipher_(program) {}

// Bytes

int Tokenizer::takeWithin() {
    if (!has(1)) T1ParseRaise(ParseResult::Syntax);
    return data_[position_++];
}

bool Tokenizer::takeIf(char wanted) {
    if (peek() != wanted) return false;
    ++position_;
    return true;
}

template <class Predicate>
void Tokenizer::skipWhile(Predicate predicate) {
    while (has(1) && predicate(data_[position_])) ++position_;
}

void Tokenizer::skipLine() {
    skipWhile([](int c) { return !isLineEnd(c); });
}

// This is a view into data_, not a copy. Text from the eexec section can still be read after
// endEexec, which keeps the decrypted buffer.
std::string_view Tokenizer::textFrom(size_t start) const { return asText({data_ + start, position_ - start}); }

std::string_view Tokenizer::readWord() {
    const size_t start = position_;
    skipWhile(isRegular);
    return textFrom(start);
}

// The eexec section

void Tokenizer::beginEexec() {
    // The format keeps these four out of the first cipher byte, so they are the rest of a line end.
    skipWhile([](int c) { return isBlank(c) || isLineEnd(c); });
    // As large as the program, so that plain bytes can sit at the offsets of their cipher bytes.
    // It has to exist before decodeHexadecimalCipher, which writes into it, and is used again if
    // another section follows.
    if (!decrypted_) decrypted_ = makeUninitialized<uint8_t>(program_.size());
    // Nor are they ever all hexadecimal digits when they are bytes: four digits say that the section is written in
    // them.
    const Bytes lead = program_.subspan(position_, std::min(kEexecSeedLength, program_.size() - position_));
    if (lead.size() == kEexecSeedLength && std::ranges::all_of(lead, isHexadecimalDigit)) decodeHexadecimalCipher();

    // Measured against cipher_, which the decoded digits may just have replaced.
    const size_t seedLength = std::min(kEexecSeedLength, cipher_.size() - position_);
    decryptor_ = Decryptor(Decryptor::kEexecKey);
    // The plain bytes of the seed are of no use, but the decryptor must run over their cipher
    // bytes, because its key changes with each one.
    decryptor_.skip(cipher_.subspan(position_, seedLength));
    position_ += seedLength;
    // Nothing is decrypted yet: with limit_ at position_, decryptAhead starts right behind the
    // seed.
    limit_ = position_;
    data_ = decrypted_.get();
    decrypting_ = true;
}

// Two digits make a byte, and white space between them counts for nothing. The section ends at anything else, and
// an odd digit before that is dropped. The bytes are half as many as the digits, so they fit in the decrypted ones'
// room, and they keep the offset of the first digit.
void Tokenizer::decodeHexadecimalCipher() {
    uint8_t* const decoded = decrypted_.get();
    size_t length = position_;
    int high = -1;
    for (size_t at = position_; at < program_.size(); ++at) {
        const int value = hexValue(program_[at]);
        if (value < 0 && !isWhiteSpace(program_[at])) break;
        if (value < 0) continue;
        if (high < 0) {
            high = value;
        } else {
            // For digits that begin at offset 100, "4A 6F" puts 0x4A at 100 and 0x6F at 101,
            // although the second pair stands at 103.
            decoded[length++] = uint8_t(high << 4 | value);
            high = -1;
        }
    }
    hexadecimalStart_ = position_;
    // Decoding may have run on into the zeros that by custom follow the section, so this can be
    // longer than the section. Only position_ on reaching closefile tells where it ended.
    cipher_ = {decoded, length};
}

void Tokenizer::endEexec() {
    // Comes before the reset, since the conversion needs the start of the digits. After a binary
    // section position_ fits the program as it is.
    if (hexadecimalStart_) position_ = programOffsetOfCipher(position_);
    hexadecimalStart_.reset();
    cipher_ = program_;
    limit_ = program_.size();
    data_ = program_.data();
    decrypting_ = false;
}

// Where the digits of the hexadecimal cipher bytes before `offset` end, so that the text after the section is read
// from the program just as it would be after a binary one.
size_t Tokenizer::programOffsetOfCipher(size_t offset) const {
    size_t at = *hexadecimalStart_;
    // With digits from offset 100 and an offset of 102, two bytes were used and four digits are to
    // be passed. In "4A 6F" the space is stepped over without being counted, and the answer is
    // 105.
    for (size_t digits = 2 * (offset - at); digits > 0 && at < program_.size(); ++at) {
        if (!isWhiteSpace(program_[at])) --digits;
    }
    return at;
}

bool Tokenizer::decryptAhead(size_t count) {
    // With fewer bytes left than asked for, nothing changes, and it is for the caller to say
    // whether that is an error.
    if (count > cipher_.size() - position_) return false;
    const size_t end = std::min(cipher_.size(), position_ + count + kDecryptionStride);
    // Goes on exactly at limit_, where the decryptor's running key stands; no byte may be left out
    // or decrypted twice. In a hexadecimal section both sides are the same buffer, and the plain
    // bytes replace the cipher bytes in place.
    decryptor_.decrypt(cipher_.subspan(limit_, end - limit_), decrypted_.get() + limit_);
    limit_ = end;
    return true;
}

// Scanning

Token Tokenizer::scan() {
    Token token;
    // Comments that mean nothing here are passed over like white space. The token is still an End
    // after the loop unless a known comment has filled it.
    do {
        skipWhile(isWhiteSpace);
    } while (takeIf('%') && !scanComment(token));
    if (!token.is(TokenKind::End) || !has(1)) return token;

    if (atNumber()) {
        token = scanNumber();
    } else {
        switch (data_[position_++]) {
        case '[':
        case '{': return {TokenKind::Open, false, {}};
        case ']':
        case '}': return {TokenKind::Close, false, {}};
        case '(': token = scanString(); break;
        case '<': token = scanHexString(); break;
        case '/': token = scanName(TokenKind::LiteralName, position_); break;
        // The byte already taken belongs to the name, so the start is one back. Because the switch
        // takes a byte in every case, a stray ")" cannot hold the scan in one place.
        default: token = scanName(TokenKind::ExecutableName, position_ - 1); break;
        }
    }
    if (token.text.size() > kMaxTokenLength) T1ParseRaise(ParseResult::Syntax);
    return token;
}

// One white-space byte belongs to the token before it: binary data may start with another.
void Tokenizer::finishToken() {
    if (isWhiteSpace(peek())) ++position_;
}

Token Tokenizer::scanName(TokenKind kind, size_t start) {
    skipWhile(isRegular);
    const Token token{kind, false, textFrom(start)};
    finishToken();
    return token;
}

// Looks ahead without taking anything. "-.5" is a number, while "-|", a common name for the
// procedure that reads binary data, has no digit there and remains a name.
bool Tokenizer::atNumber() {
    size_t ahead = 0;
    if (peek(ahead) == '-') ++ahead;
    if (peek(ahead) == '.') ++ahead;
    return isDigit(peek(ahead));
}

Token Tokenizer::scanNumber() {
    const size_t start = position_;
    takeIf('-');
    skipWhile(isDigit);
    if (takeIf('#')) skipWhile(isDigit);
    const bool hasFraction = takeIf('.');
    if (hasFraction) skipWhile(isDigit);
    const bool hasExponent = takeIf('e') || takeIf('E');
    if (hasExponent) {
        takeIf('-');
        skipWhile(isDigit);
    }
    const Token token{TokenKind::Number, hasFraction || hasExponent, textFrom(start)};
    finishToken();
    return token;
}

Token Tokenizer::scanString() {
    string_.clear();
    // Stops at one byte over the limit, so that an unclosed string does not gather the rest of the
    // program; scan then refuses it for its length.
    for (size_t depth = 0; string_.size() <= kMaxTokenLength;) {
        const int c = takeWithin();
        if (c == '\\') {
            scanEscape();
            continue;
        }
        if (c == '(') ++depth;
        // Inner pairs belong to the text: "(a(b)c)" gives a(b)c, as the first ")" only brings the
        // depth from 1 back to 0. Escaped brackets do not get here and so are not counted.
        if (c == ')' && depth-- == 0) break;
        string_.push_back(static_cast<char>(c));
    }
    return {TokenKind::StringText, false, string_};
}

void Tokenizer::scanEscape() {
    int c = takeWithin();
    switch (c) {
    // A backslash before a line end joins the two lines, and a line end of two bytes goes as a
    // whole.
    case '\n': takeIf('\r'); return;
    case '\r': takeIf('\n'); return;
    case 'n': c = '\n'; break;
    case 'r': c = '\r'; break;
    case 't': c = '\t'; break;
    case 'b': c = '\b'; break;
    case 'f': c = '\f'; break;
    default:
        // Any other character stands for itself, without the backslash.
        if (!isOctalDigit(c)) break;
        c -= '0';
        for (int digits = 1; digits < 3 && isOctalDigit(peek()); ++digits) {
            // Up to three digits are taken: \101 runs through 1, 8 and 65 and gives "A". Of a
            // value over 255 the low eight bits are kept.
            c = c * 8 + (takeWithin() - '0');
        }
    }
    string_.push_back(static_cast<char>(c));
}

Token Tokenizer::scanHexString() {
    const size_t start = position_;
    while (takeWithin() != '>') {
    }
    return {TokenKind::HexString, false, textFrom(start)};
}

// False for a comment that means nothing to the parser.
bool Tokenizer::scanComment(Token& token) {
    using Keywords = std::span<const Keyword<TokenKind>>;
    const Keywords keywords = takeIf('%') ? Keywords(kStructuredComments) : kPrivateComments;
    const std::string_view word = readWord();
    const std::optional<TokenKind> kind = classify(keywords, word);
    // After the other known comments the rest of the line stays, and its words come as the next
    // tokens.
    if (!kind || kind == TokenKind::BeginDataComment) skipLine();
    if (!kind) return false;

    // Asked for in next, when closefile is met in a CIDFont.
    if (kind == TokenKind::RFXComment) sawRFXComment_ = true;
    token = {*kind, false, word};
    finishToken();
    return true;
}

// Tokens

HeaderKind Tokenizer::readHeaderKind() {
    for (skipWhile(isWhiteSpace); takeIf('%'); skipWhile(isWhiteSpace)) {
        if (!takeIf('!')) {
            skipLine();
            continue;
        }
        skipWhile(isBlank);
        // A bare "%!" says nothing about the kind, so the search goes on with the next line. The
        // first one with text settles it.
        if (isLineEnd(peek())) continue;

        if (readWord().starts_with(kConventionsPrefix)) {
            // "%!PS-Adobe-3.0 Resource-CIDFont" makes the kind CIDFont; an unknown word leaves
            // headerKind_ as it was.
            headerKind_ = classify<HeaderKind>(kHeaderWords, next().text).value_or(headerKind_);
        } else {
            skipLine();
        }
        break;
    }
    return headerKind_;
}

Token Tokenizer::next() {
    Token token = scan();
    // A loop, because the token scanned after eexec or closefile may be currentfile again.
    while (token.isName("currentfile")) {
        token = scan();
        if (!token.is(TokenKind::ExecutableName)) break;

        if (!decrypting_) {
            if (!client_.currentFile()) T1ParseRaise(ParseResult::StoppedAtCurrentFile);
            // Another operator follows, and it becomes the answer; currentfile itself is dropped.
            if (token.text != "eexec") continue;
            beginEexec();
            token = scan();
        } else if (token.text == "closefile") {
            // The closefile goes to the caller, and the section stays open.
            if (headerKind_ == HeaderKind::CIDFont && sawRFXComment_) break;
            endEexec();
            // A plain font ends here; the others go on in clear text.
            if (headerKind_ != HeaderKind::Type1) token = scan();
        }
    }
    return token;
}

Token Tokenizer::nextWithin() {
    const Token token = next();
    if (token.is(TokenKind::End)) T1ParseRaise(ParseResult::Syntax);
    return token;
}

Token Tokenizer::expect(TokenKind kind) {
    const Token token = next();
    if (!token.is(kind)) T1ParseRaise(ParseResult::Syntax);
    return token;
}

void Tokenizer::expectName(std::string_view executableName) {
    if (!next().isName(executableName)) T1ParseRaise(ParseResult::Syntax);
}

bool Tokenizer::nextInArray(Token& token) {
    token = nextWithin();
    return !token.is(TokenKind::Close);
}

bool Tokenizer::nextSubarray() {
    Token token;
    if (!nextInArray(token)) return false;
    if (!token.is(TokenKind::Open)) T1ParseRaise(ParseResult::Syntax);
    return true;
}

size_t Tokenizer::readArray(std::span<Fixed> values, Fixed (Token::*convert)() const) {
    expect(TokenKind::Open);
    return readArrayRest(values, convert);
}

// For a caller that has already taken the opening bracket. Too many values are an error, so a
// caller never gets a shortened array, and a nested array fails in the conversion.
size_t Tokenizer::readArrayRest(std::span<Fixed> values, Fixed (Token::*convert)() const) {
    size_t count = 0;
    for (Token token; nextInArray(token);) {
        if (count == values.size()) T1ParseRaise(ParseResult::Syntax);
        values[count++] = (token.*convert)();
    }
    return count;
}

Bytes Tokenizer::readBinary(int tokensAfterCount) {
    const size_t count = next().toCount();
    // Runs once even for 0, for the token such as RD that follows the count. Taking that token
    // also takes the one white-space byte behind it, so "23 RD " leaves position_ on the first of
    // the 23 bytes.
    for (int i = 0; i <= tokensAfterCount; ++i) nextWithin();
    if (!has(count)) T1ParseRaise(ParseResult::Syntax);
    position_ += count;
    return {data_ + position_ - count, count};
}

// Skipping

void Tokenizer::skipCommentData(const Token& token) {
    const size_t length = token.is(TokenKind::CheckSumComment) ? kCheckSumDataLength
                          : token.is(TokenKind::RFXComment)    ? kRFXDataLength
                                                               : 0;
    // The data could hold brackets or percent signs, so it is passed over by length and not
    // scanned. It may be cut short by the end of the program.
    for (size_t i = 0; i < length && has(1); ++i) ++position_;
}

Token Tokenizer::skipTo(std::initializer_list<TokenKind> kinds) {
    const auto wanted = [&](TokenKind kind) { return std::ranges::count(kinds, kind) != 0; };
    // Only a search for a name can be led across the edge of an eexec section.
    const bool followsCurrentFile = wanted(TokenKind::ExecutableName);
    for (size_t depth = 0;;) {
        // Within brackets currentfile is only part of a procedure, and scan leaves it alone:
        // "{currentfile eexec}" starts no section.
        const Token token = followsCurrentFile && depth == 0 ? next() : scan();
        // Comes back at any depth and even if it was not asked for, so a caller has to look at the
        // kind of the answer.
        if (token.is(TokenKind::OriginalFontComment)) return token;
        // Tested before the depth changes, so that a wanted Close at depth 0 is an answer and not
        // an error. With the opening bracket already taken, "1 [2] 3]" goes to depth 1 and back
        // and ends at the last bracket.
        if (depth == 0 && wanted(token.kind)) return token;

        if (token.is(TokenKind::Open)) ++depth;
        if (token.is(TokenKind::End) || (token.is(TokenKind::Close) && depth-- == 0)) {
            T1ParseRaise(ParseResult::Syntax);
        }
        skipCommentData(token);
    }
}

void Tokenizer::skipToName(std::string_view executableName) {
    // Any other answer, an OriginalFont comment included, continues the search. Names within
    // brackets do not count, and a program that lacks the name ends in a syntax error.
    while (!skipTo({TokenKind::ExecutableName}).isName(executableName)) {
    }
}

// The opening bracket must already have been taken; groups within this one are passed over whole.
void Tokenizer::skipGroupRest() { skipTo({TokenKind::Close}); }

}  // namespace vern::fontengine
