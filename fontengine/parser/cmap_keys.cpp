// CMap resources, and rearranged fonts, which are a list of components followed by a CMap.
#include <array>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

// A code keeps its byte length beside its value, since codes of equal value but different length
// are distinct. The length comes from the token's text: 5 or 6 characters both give 2.
CMapCode readCode(Tokenizer& tokens) {
    const Token token = tokens.next();
    const auto value = static_cast<uint32_t>(token.toInteger());
    // A plain number has no digits to count a length from, so it is taken for a one-byte code.
    if (token.is(TokenKind::Number)) return {value, 1};
    return {value, static_cast<int32_t>((token.text.size() - 1) / 2)};
}

// The number before a "begin..." operator says how many entries follow it.
template <KeyHandler parseEntry>
void repeat(ParseState& state) {
    // Zero is a valid count and reads no entries; without this test a negative one would pass for
    // it.
    if (state.lastNumber < 0) T1ParseRaise(ParseResult::Syntax);
    // Entries take their tokens straight from the tokenizer, not through parseCMapBody, so the
    // numbers in them leave this bound alone.
    for (int32_t i = 0; i < state.lastNumber; ++i) parseEntry(state);
}

void parseCodeSpace(ParseState& state) {
    const CMapCode low = readCode(state.tokens);
    // `low` has a statement of its own because C++ leaves open the order in which arguments are
    // evaluated.
    requireAccepted(state.client.codeSpace(low, readCode(state.tokens)));
}

template <Key key>
void parseRange(ParseState& state) {
    const CMapCode low = readCode(state.tokens);
    const CMapCode high = readCode(state.tokens);
    const Token value = state.tokens.next();
    // Only a BaseFont range may give an array, one text for each code; for the other keys the
    // value must serve as an integer.
    if (key != Key::BaseFont || !value.is(TokenKind::Open)) {
        return requireAccepted(state.client.mapRange(key, low, high, value.toInteger()));
    }
    int32_t index = 0;
    // The array's end stops the loop, not `high`, so the client gets both ends along with the
    // index.
    for (Token element; state.tokens.nextInArray(element); ++index) {
        requireAccepted(state.client.mapRangeElement(low, high, index, element.text));
    }
}

template <Key key>
void parseChar(ParseState& state) {
    const CMapCode code = readCode(state.tokens);
    const Token value = key == Key::Notdef ? state.tokens.expect(TokenKind::Number) : state.tokens.next();
    // A BaseFont code may map to a glyph name, which goes to a call of its own.
    if (key == Key::BaseFont && value.is(TokenKind::LiteralName)) {
        return requireAccepted(state.client.mapCodeToName(code, value.text));
    }
    requireAccepted(state.client.mapCode(key, code, value.toInteger()));
}

void parseUseMatrix(ParseState& state) {
    std::array<Fixed, 6> matrix{};
    state.tokens.readArray(matrix);
    requireAccepted(state.client.useMatrix(state.lastNumber, matrix));
    // Takes the token after the array, so parseCMapBody does not meet it.
    state.tokens.next();
}

// The operand comes before the operator, as in "/Name usecmap", so it has to be remembered by
// parseCMapBody.
void passUseCMap(ParseState& state) { requireAccepted(state.client.text(Key::UseCMap, state.lastName)); }

void passUseFont(ParseState& state) { requireAccepted(state.client.integer(Key::UseFont, state.lastNumber)); }

constexpr KeyRow kCMapRows[] = {
    {"Ordering", passText<Key::Ordering>},
    {"Registry", passText<Key::Registry>},
    {"Supplement", passInteger<Key::Supplement>},
    {"beginbfchar", repeat<parseChar<Key::BaseFont>>},
    {"beginbfrange", repeat<parseRange<Key::BaseFont>>},
    {"begincidchar", repeat<parseChar<Key::Cid>>},
    {"begincidrange", repeat<parseRange<Key::Cid>>},
    {"begincodespacerange", repeat<parseCodeSpace>},
    {"beginnotdefchar", repeat<parseChar<Key::Notdef>>},
    {"beginnotdefrange", repeat<parseRange<Key::Notdef>>},
    {"beginpgfrange", repeat<parseRange<Key::Cid>>},
    {"beginusematrix", parseUseMatrix},
    {"usecmap", passUseCMap},
    {"usefont", passUseFont},
};

constexpr KeyTable kCMapKeys(kCMapRows);

void parseCMapBody(ParseState& state) {
    Token token = state.tokens.next();
    for (; !token.is(TokenKind::End) && !token.isName("endrearrangedfont"); token = state.tokens.next()) {
        // For "2 begincidrange" this keeps 2, and the operator's handler then reads two entries.
        if (token.is(TokenKind::Number)) state.lastNumber = leadingInteger(token.text).value_or(0);
        if (token.is(TokenKind::LiteralName)) state.lastName = token.toName();
        // Keys and operators share one table; a name without a row is passed over.
        if (token.is(TokenKind::LiteralName) || token.is(TokenKind::ExecutableName)) {
            kCMapKeys.handle(token.text, state);
        }
    }
}

void skipToComment(Tokenizer& tokens, TokenKind comment) {
    // Stops at either comment, so one that comes out of order is refused instead of skipped.
    const Token token = tokens.skipTo({TokenKind::SubCategoryComment, TokenKind::StartRearrangedComment});
    if (!token.is(comment)) T1ParseRaise(ParseResult::Syntax);
}

void parseComponents(ParseState& state) {
    Tokenizer& tokens = state.tokens;
    skipToComment(tokens, TokenKind::SubCategoryComment);
    tokens.expectName("RearrangedFont");
    skipToComment(tokens, TokenKind::StartRearrangedComment);
    requireAccepted(state.client.text(Key::RearrangedFont, tokens.expect(TokenKind::LiteralName).toName()));
    tokens.expect(TokenKind::Open);
    // The count is known only once the list has been read, so the client gets the entries first.
    requireAccepted(state.client.listCount(Key::Components, passNameListRest(state, Key::Components)));
    tokens.expectName("beginrearrangedfont");
}

}  // namespace

void parseCMapResource(ParseState& state) {
    if (state.kind == HeaderKind::Rearranged) {
        parseComponents(state);
    } else if (state.kind != HeaderKind::CMap) {
        T1ParseRaise(ParseResult::Syntax);
    }
    // A rearranged font goes on here after its components, with the same state.
    parseCMapBody(state);
}

}  // namespace vern::fontengine
