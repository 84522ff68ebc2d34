// The Subrs array and the CharStrings dictionary. A hybrid font has two of each, for low and for
// high resolutions, behind the name "hires"; the first is taken.
#include <utility>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

// Keeps a count within the 16 bits of subrCount, so the cast in readSubrs loses nothing.
constexpr int32_t kMaxPrograms = 0xFFFF;

// The key at which an array of subroutines ended; empty when it ended otherwise.
using NextKey = std::string_view;

Token skipToCount(Tokenizer& tokens) { return tokens.skipTo({TokenKind::Number}); }

int32_t programCount(const Token& token) {
    // skipToCount may come back with an OriginalFont comment instead of a number, and toCount
    // alone would also take a hexadecimal string.
    if (!token.is(TokenKind::Number)) T1ParseRaise(ParseResult::Syntax);
    return token.toCount(kMaxPrograms);
}

// Counts entries instead of looking for the end of the definition. In "dup 5 23 RD" the 5 is the
// number met here, and readBinary takes the rest with its 23 bytes, so no program is scanned as
// tokens. A literal name means that the array held fewer entries than announced; it goes back as
// the next key.
NextKey skipSubrs(Tokenizer& tokens, int32_t count) {
    while (count > 0) {
        const Token token = tokens.nextWithin();
        if (token.is(TokenKind::LiteralName)) return token.text;
        if (token.is(TokenKind::Number)) {
            tokens.readBinary();
            --count;
        }
    }
    return {};
}

bool endsDefinition(const Token& token) { return token.isName("ND") || token.isName("|-") || token.isName("def"); }

// dup 5 23 RD ... NP
NextKey readSubrs(ParseState& state, int32_t count) {
    requireAccepted(state.client.beginSubrs(count));
    state.desc->subrCount = static_cast<uint16_t>(count);
    for (Token token; !endsDefinition(token);) {
        token = state.tokens.nextWithin();
        if (token.is(TokenKind::LiteralName)) return token.text;
        if (token.is(TokenKind::Number)) {
            // Indexes run from 0 to count - 1. parseSubrs sends no empty array here, so the limit
            // is never negative.
            const int32_t index = token.toCount(count - 1);
            requireAccepted(state.client.subr(index, state.tokens.readBinary()));
        }
    }
    return {};
}

NextKey parseSubrs(ParseState& state) {
    Tokenizer& tokens = state.tokens;
    const Token first = tokens.next();
    const bool hybrid = first.isName("hires");
    const int32_t count = programCount(hybrid ? skipToCount(tokens) : first);
    // Set even for an empty array, so that one counts as read in isComplete. Any later array is
    // skipped.
    const bool wasRead = std::exchange(state.subrsRead, true);
    if (count == 0) return {};

    const NextKey nextKey = wasRead ? skipSubrs(tokens, count) : readSubrs(state, count);
    return hybrid ? skipSubrs(tokens, programCount(skipToCount(tokens))) : nextKey;
}

// An entry is a name, a count, one token, the bytes and one closing token. The first token in a
// name's place that is no literal name ends the dictionary, and has to be an executable one such
// as "end".
void skipCharStrings(Tokenizer& tokens) {
    tokens.skipToName("begin");
    Token token = tokens.next();
    for (; token.is(TokenKind::LiteralName); token = tokens.next()) {
        tokens.readBinary();
        tokens.next();
    }
    if (!token.is(TokenKind::ExecutableName)) T1ParseRaise(ParseResult::Syntax);
}

// /A 186 RD ... ND
void readCharStrings(ParseState& state, int32_t count) {
    state.tokens.skipToName("begin");
    requireAccepted(state.client.beginCharStrings(count));
    // The count is only passed on to the client; "end" is what closes the dictionary. Tokens
    // between the programs, such as ND, are passed over.
    for (Token token; !token.isName("end");) {
        token = state.tokens.nextWithin();
        if (token.is(TokenKind::LiteralName)) {
            requireAccepted(state.client.charString(token.toName(), state.tokens.readBinary()));
        }
    }
}

}  // namespace

// Loops because the key that ended one array may be Subrs again. Any other key comes back
// unchanged, and an empty one means that nothing is left to handle.
std::string_view parseAnySubrs(ParseState& state, std::string_view key) {
    while (key == "Subrs") key = parseSubrs(state);
    return key;
}

void parseCharStrings(ParseState& state) {
    Tokenizer& tokens = state.tokens;
    const Token first = tokens.next();
    // A composite font may name its CharStrings instead of holding them. In a plain font a literal
    // name other than "hires" is ignored below.
    if (first.is(TokenKind::LiteralName) && state.isComposite()) {
        return requireAccepted(state.client.text(Key::CharStringsName, first.text));
    }
    const bool hybrid = first.is(TokenKind::ExecutableName) || first.text == "hires";
    if (!hybrid && !first.is(TokenKind::Number)) return;

    const int32_t count = programCount(hybrid ? skipToCount(tokens) : first);
    if (std::exchange(state.charStringsRead, true)) {
        skipCharStrings(tokens);
    } else {
        readCharStrings(state, count);
    }
    if (hybrid) {
        skipToCount(tokens);
        skipCharStrings(tokens);
    }
}

}  // namespace vern::fontengine
