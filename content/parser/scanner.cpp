/*
 * Handles the tokens that the scan in the header declines: the lexer reads from the same place,
 * since next() consumes nothing after a failed scan, and its result is recast as a Token.
 */
#include "content/parser/scanner.h"

namespace vern::content {
namespace {

using objects::OvoToken;
using objects::OvoTokenKind;

constexpr size_t kMaxStringLength = 32766;

struct StringInProgress {
    static void append(OvoToken* piece, void* self) {
        auto& [strings, start] = *static_cast<StringInProgress*>(self);
        // The limit is on the whole string, not on the piece: with 32000 bytes since start, 766
        // more pass and 767 raise.
        require(strings.size() - start + piece->length <= kMaxStringLength, GeneralError::LimitExceeded);
        strings.insert(strings.end(), piece->text, piece->text + piece->length);
    }

    Vector<uint8_t>& strings;
    size_t start;
};

}  // namespace

Token Scanner::lex(KSStmRec& stream, Vector<uint8_t>& strings) {
    StringInProgress string{strings, strings.size()};
    objects::OvoLexGetToken(&stream, /*skipComments=*/true, StringInProgress::append, &string, &lexed_);
    switch (lexed_.kind) {
    case OvoTokenKind::Integer: return {Kind::Integer, 0, lexed_.value};
    case OvoTokenKind::Real: return {Kind::Real, 0, lexed_.value};
    case OvoTokenKind::String:
        // Earlier pieces came through the callback; the last is still in lexed_ and must be added
        // before the length is taken.
        StringInProgress::append(&lexed_, &string);
        return {Kind::String, uint16_t(strings.size() - string.start), int32_t(string.start)};
    case OvoTokenKind::Word:
        if (lexed_.isName()) return {Kind::Name, 0, intern(lexed_.view().substr(1))};
        return {Kind::Operator, 0, int32_t(findOperator(lexed_.view()))};
    case OvoTokenKind::End: break;
    }
    return {Kind::End};
}

}  // namespace vern::content
