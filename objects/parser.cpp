/*
 * Parses one object with two stacks, one of finished values and one of the positions where open
 * containers begin. Each token goes first to pushOperand, which stacks a value or opens a
 * container; a word that it refuses goes to runOperator, which takes its operands from the top of
 * the stack, as in a postfix language. A closing delimiter folds the values since the last open
 * position into one body in the draft, and leaves a handle to it as a single value. Reading ends
 * when no container is open, and the draft is then moved out to the caller.
 */
#include "objects/parser.h"

#include "objects/access.h"
#include "objects/document.h"
#include "objects/store/pdf_writer.h"
#include "support/geometry/fixed.h"

namespace vern::objects {
namespace {

constexpr size_t kMaxStringInFile = 65532;

// Room for the usual object, so that the stacks are allocated once.
constexpr size_t kUsualValues = 64;
constexpr size_t kUsualContainers = 8;

}  // namespace

Parser::Parser(OvoDoc doc, KSStm stm, Dialect dialect) : doc_(doc), stm_(stm), dialect_(dialect) {
    values_.reserve(kUsualValues);
    open_.reserve(kUsualContainers);
    draft_.bodies.reserve(kUsualContainers);
}

// The lexer calls this for each full piece of a long string, and pushString calls it for the last
// one. The limit is tested before the piece is added.
void Parser::collectPiece(OvoToken* token, void* parser) {
    Parser& self = *static_cast<Parser*>(parser);
    // Spill text may carry any string that a body can count, up to 65535 bytes, so one made in
    // memory at that length can be read back. PDF text stops at 65532.
    const size_t limit = self.dialect_ == Dialect::Spill ? Body::kMaxCount : kMaxStringInFile;
    require(self.longString_.size() + token->length <= limit, SyntaxError::StringTooLong);
    self.longString_ += token->view();
}

// The answer refers to token_, which the next call overwrites. A string shorter than a piece
// leaves longString_ empty, which is how pushString tells the two cases apart.
const OvoToken& Parser::nextToken() {
    longString_.clear();
    OvoLexGetToken(stm_, true, collectPiece, this, &token_);
    return token_;
}

void Parser::readHeader(OvoObj obj) {
    // Each call replaces token_, so the order of the tests is what reads number, generation and
    // keyword in turn. The first mismatch leaves the rest unread.
    const bool matches = nextToken().isInteger() && uint32_t(token_.value) == indexOf(obj.body) &&
                         nextToken().isInteger() && uint16_t(token_.value) == generationOf(obj) &&
                         nextToken().is("obj");
    require(matches, SyntaxError::BadObjectHeader);
}

Draft Parser::readValue() {
    nextToken();
    const bool opensDictionary = token_.is("<<");
    require(pushOperand(), SyntaxError::UnexpectedKeyword);
    // A scalar opens nothing, so readContainers answers it at once. A bare "5 0 R" is therefore
    // read as the integer 5.
    return opensDictionary ? readDictionary() : readContainers();
}

Draft Parser::readOpenDictionary() {
    // Acts as if "<<" had just been read, with the values beginning at the bottom of the stack.
    open_.push_back(0);
    return readDictionary();
}

Draft Parser::readDictionary() {
    Draft draft = readContainers();
    // Needed because close goes by the closing delimiter alone, so "<< 1 2 ]" has come out as an
    // array.
    require(statedType(draft.value) == OvoDict, SyntaxError::UnmatchedArrayEnd);
    return draft;
}

Draft Parser::readContainers() {
    while (!open_.empty()) {
        nextToken();
        if (!pushOperand()) runOperator();
    }
    draft_.value = values_.back();
    // The bodies have a single owner and cannot be copied, so the draft is moved out.
    return std::move(draft_);
}

// Handles a token that is a value, or begins one.
bool Parser::pushOperand() {
    switch (token_.kind) {
    // Raising here is also what ends the loop in readContainers when the text breaks off inside a
    // container.
    case OvoTokenKind::End: raise(SyntaxError::UnexpectedEnd);
    case OvoTokenKind::Integer: values_.push_back(directInteger(integerValue())); return true;
    case OvoTokenKind::Real: values_.push_back(directFixed(token_.value)); return true;
    case OvoTokenKind::String: pushString(); return true;
    case OvoTokenKind::Word: break;
    }

    const std::string_view word = token_.view();
    if (token_.isName()) {
        values_.push_back(directName(intern(word.substr(1))));
    } else if (word == "[" || word == "<<") {
        open_.push_back(values_.size());
    } else if (word == "true" || word == "false") {
        values_.push_back(directBoolean(word == "true"));
    } else if (word == "null") {
        values_.push_back(kNull);
    } else {
        return false;
    }
    return true;
}

void Parser::runOperator() {
    const std::string_view word = token_.view();
    if (word == "R") {
        // The operands come off in reverse: for "12 0 R" the generation 0 is on top and the number
        // 12 below it.
        const int32_t generation = popInteger();
        const int32_t number = popInteger();
        values_.push_back(reference(doc_, number, generation));
    } else if (word == "]") {
        close(OvoArray);
    } else if (word == ">>") {
        close(OvoDict);
    } else if (word == "ID") {
        // Ends the dictionary of an inline image. It must be the outermost container, and once it
        // is closed the loop stops with the image data still unread.
        close(OvoDict);
        require(open_.empty(), SyntaxError::UnclosedContainer);
    } else if (word == "F") {
        // A reference into another file, which is not followed.
        for (int operand = 0; operand < 3; ++operand) pop();
        values_.push_back(kNull);
    } else if (word == kAtomKeyword && dialect_ == Dialect::Spill) {
        values_.push_back(directName(KSAtom(popInteger())));
    } else {
        require(word != "stream", SyntaxError::UnexpectedStream);
        require(word != "endstream", SyntaxError::UnexpectedEndstream);
        require(word != "endobj" && word != "startxref", ObjectError::MalformedObject);
        raise(SyntaxError::UnexpectedKeyword);
    }
}

// Integers clamp. But Encrypt's P is 32 bits that go into the key, and many producers write it unsigned.
int32_t Parser::integerValue() const {
    // Only INT32_MAX can be a clamped value. For 4294967292 the digits are added up again modulo
    // 2^32, giving 0xFFFFFFFC, which is -4.
    if (token_.value != INT32_MAX || !isPermissionWord()) return token_.value;
    uint32_t word = 0;
    for (const char digit : token_.view().substr(token_.text[0] == '+')) word = word * 10 + uint32_t(digit - '0');
    return int32_t(word);
}

bool Parser::isPermissionWord() const {
    const auto follows = [&](size_t position, KSAtom key) {
        return position > 0 && identityOf(values_[position - 1]) == identityOf(directName(key));
    };
    if (!follows(values_.size(), "P"_atom)) return false;
    // In a trailer "<< /Encrypt << /P", the values are Encrypt and P and the open positions are 0
    // and 1, so the name before position 1 is the inner dictionary's key. When the Encrypt
    // dictionary is itself the value being read, it is the only container open.
    return encryptDict_ ? open_.size() == 1 : open_.size() == 2 && follows(open_.back(), "Encrypt"_atom);
}

void Parser::pushString() {
    std::string_view text = token_.view();
    if (!longString_.empty()) {
        collectPiece(&token_, this);
        text = longString_;
    }
    BodyPtr body = Body::newString(text.data(), text.size());
    // Decrypts in place, on the body's own copy. RC4 keeps the length, so the count stays right.
    if (key_) OvoRC4Buffer(asBytes(body->text()), reinterpret_cast<uint8_t*>(body->chars()), key_.bytes());
    values_.push_back(draft_.add(std::move(body)));
}

// The closing delimiter decides what the container is.
void Parser::close(OvoObjType type) {
    const auto slots = std::span(values_).subspan(open_.back());
    require(slots.size() <= Body::kMaxCount, ObjectError::ContainerFull);
    require(type == OvoArray || slots.size() % 2 == 0, SyntaxError::OddDictionary);

    // The slots are a view into values_, so they must be copied into the body before the stack is
    // cut back. For "[1 2 3]" three values give way to one handle.
    const OvoObj container = draft_.add(Body::newContainer(type, slots, slots.size()));
    values_.resize(open_.back());
    values_.push_back(container);
    open_.pop_back();
}

OvoObj Parser::pop() {
    // The bound is the start of the innermost container, so an operator cannot take values that
    // belong to an outer one.
    require(values_.size() > open_.back(), SyntaxError::MissingOperand);
    const OvoObj value = values_.back();
    values_.pop_back();
    return value;
}

int32_t Parser::popInteger() {
    // Too few operands are numbers that are missing, not a fault of the stack.
    require(values_.size() > open_.back(), ObjectError::ExpectedNumber);
    const OvoObj value = pop();
    if (statedType(value) == OvoFixed) return fixedRound(Fixed(value.body));
    require(statedType(value) == OvoInteger, ObjectError::ExpectedNumber);
    return int32_t(value.body);
}

OvoObj OvoReadImageDict(OvoDoc doc, KSStm content) {
    return doc->store().createDirect(Parser(doc, content).readOpenDictionary());
}

}  // namespace vern::objects
