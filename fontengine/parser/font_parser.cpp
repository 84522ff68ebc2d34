/*
 * Parses a font program by matching the names in it against tables of keys, filling in a
 * T1FontDesc and reporting the rest to the client. The header's kind picks the first table;
 * DictionaryReader then pulls tokens, hands names to the table in force and changes it as
 * dictionaries begin. The handlers share one ParseState, whose flags record which programs are
 * already accounted for and so when reading may stop. Rearranged fonts and CMaps go through
 * parseCMapResource instead. T1ParseRaise can end the work at any depth, and the entry points turn
 * that into a ParseResult.
 */
#include "fontengine/parser/font_parser.h"

#include <algorithm>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

// Thrown to leave the parser from any depth. It need not mean failure: KeyTable::enter ends a
// parse early with Ok.
struct ParseEnd {
    ParseResult result;
};

// Converts only ParseEnd and Error; any other exception goes on to the caller.
template <class Work>
ParseResult parseResultOf(Work&& work) {
    try {
        work();
        return ParseResult::Ok;
    } catch (const ParseEnd& end) {
        return end.result;
    } catch (const Error& error) {
        return error.isOutOfMemory() ? ParseResult::NoMemory : ParseResult::Refused;
    }
}

// Walks a font from its first "begin", knowing at each point which dictionary's keys to expect.
class DictionaryReader {
public:
    explicit DictionaryReader(ParseState& state) : state_(state), tokens_(state.tokens) {}

    void read(const KeyTable& table);

private:
    void enter(const KeyTable& table);
    // Tables are told apart by address, and a null table_ matches none of them.
    bool in(const KeyTable& table) const { return table_ == &table; }
    void onKey(std::string_view key);
    void onPrivate();
    void onBlend();
    void onOperator(std::string_view name);
    void onFontDirectory();
    void onEndOfInput() const;
    void requireCharStrings() const;

    ParseState& state_;
    Tokenizer& tokens_;
    // Null when ordinary keys are to be ignored; onKey still looks for subroutines and CharStrings
    // then.
    const KeyTable* table_ = nullptr;
    // Counts open dictionaries only while kBlendFontKeys is in force.
    size_t blendDepth_ = 0;
};

void DictionaryReader::read(const KeyTable& table) {
    enter(table);
    // A CIDFont keeps its subroutines among its binary data.
    if (in(kCIDFontKeys)) state_.subrsRead = true;

    while (!state_.isComplete()) {
        const Token token = tokens_.next();
        switch (token.kind) {
        case TokenKind::LiteralName: onKey(token.text); break;
        // Skips the group whole, so names inside a procedure or array are not taken for keys.
        case TokenKind::Open: tokens_.skipGroupRest(); break;
        case TokenKind::ExecutableName:
            if (token.text == "closefile") return requireCharStrings();
            onOperator(token.text);
            break;
        case TokenKind::BeginDataComment:
            if (in(kCIDFontKeys)) parseStartData(state_);
            break;
        case TokenKind::EndCompositeComment:
            // A composite font may end here without charstrings; for other kinds this comment
            // counts as the end of input.
            if (state_.isComposite()) return;
            return onEndOfInput();
        case TokenKind::End: return onEndOfInput();
        default: tokens_.skipCommentData(token); break;
        }
    }
}

void DictionaryReader::enter(const KeyTable& table) {
    table.enter(state_);
    // Changed only once "begin" has been found, as table.enter throws otherwise.
    table_ = &table;
}

void DictionaryReader::onKey(std::string_view key) {
    key = parseAnySubrs(state_, key);
    // The table goes before the tests below, so a row for one of these names takes precedence.
    if (table_ && table_->handle(key, state_)) return;

    if (key == "CharStrings") {
        parseCharStrings(state_);
        // The private values are over; names that follow must not be handled as such.
        table_ = nullptr;
    } else if (key == "Private") {
        onPrivate();
    } else if (key == "Blend") {
        onBlend();
    }
}

void DictionaryReader::onPrivate() {
    // A CIDFont matches neither this test nor the one below, as its Private dictionaries are read
    // within FDArray.
    if (in(kFontKeys)) return enter(kPrivateKeys);
    if (state_.isComposite()) tokens_.forgetRFXComment();
    if (in(kCompositeKeys) || in(kDerivedKeys)) enter(kPrivateKeys);
}

void DictionaryReader::onBlend() {
    if (in(kPrivateKeys)) {
        enter(kBlendPrivateKeys);
    } else if (in(kFontKeys)) {
        enter(kBlendFontKeys);
        // enter took the first "begin". A dictionary nested in Blend raises this to 2, its "end"
        // brings it back to 1, and Blend's own "end" to 0, where the font's keys apply again.
        blendDepth_ = 1;
    }
}

void DictionaryReader::onOperator(std::string_view name) {
    if (name == "FontDirectory") {
        onFontDirectory();
    } else if (in(kBlendFontKeys)) {
        if (name == "begin") ++blendDepth_;
        if (name == "end" && --blendDepth_ == 0) table_ = &kFontKeys;
    } else if (in(kCIDFontKeys) && name == "StartData") {
        // parseStartData consumes the operator itself, so one that arrives here was not introduced
        // by its comment.
        T1ParseRaise(ParseResult::Syntax);
    }
}

// A synthetic font carries a copy of the font it builds on, for printers that lack it.
// Of that copy only the programs count.
void DictionaryReader::onFontDirectory() {
    const std::string_view baseFont = tokens_.next().toText();
    // What the client already knows of the base font need not be read from the copy. A flag that
    // is set stays set.
    state_.subrsRead = state_.subrsRead || state_.client.knowsSubrs(baseFont);
    state_.charStringsRead = state_.charStringsRead || state_.client.knowsCharStrings(baseFont);
    if (!state_.isComplete()) {
        tokens_.skipToName("begin");
        tokens_.skipToName("end");
    }
    // Keeps the copy's private values from replacing those already read, while onKey still finds
    // its programs.
    if (in(kPrivateKeys) || in(kBlendPrivateKeys)) table_ = nullptr;
    state_.zonesFrozen = true;
}

void DictionaryReader::onEndOfInput() const {
    // These kinds may hold no glyph programs of their own.
    const bool needsNoCharStrings = state_.kind == HeaderKind::Primogenital || state_.kind == HeaderKind::Derived ||
                                    state_.kind == HeaderKind::Composite;
    if (!needsNoCharStrings) requireCharStrings();
}

void DictionaryReader::requireCharStrings() const {
    // The flag may also have been set by parseStartData, or because the client knows the base
    // font.
    if (!state_.charStringsRead) T1ParseRaise(ParseResult::Syntax);
}

const KeyTable& outerKeysOf(HeaderKind kind) {
    switch (kind) {
    case HeaderKind::Type1:
    case HeaderKind::Primogenital: return kFontKeys;
    case HeaderKind::StandardComposite:
    case HeaderKind::StandardCompositeBody:
    case HeaderKind::Composite: return kCompositeKeys;
    case HeaderKind::Derived: return kDerivedKeys;
    case HeaderKind::CIDFont: return kCIDFontKeys;
    // CMaps and rearranged fonts end here when given to T1ParseFont.
    default: T1ParseRaise(ParseResult::Syntax);
    }
}

}  // namespace

// Does not return; outerKeysOf relies on that in its default branch, which has no value to give.
void T1ParseRaise(ParseResult result) { throw ParseEnd{result}; }

bool KeyTable::handle(std::string_view key, ParseState& state) const {
    // A binary search, so rows must be sorted by key in byte order; one out of place may not be
    // found.
    const auto row = std::ranges::lower_bound(rows_, key, {}, &KeyRow::key);
    if (row == rows_.end() || row->key != key) return false;
    row->handler(state);
    return true;
}

void KeyTable::enter(ParseState& state) const {
    for (Token token; !token.isName("begin");) {
        token = state.tokens.skipTo({TokenKind::ExecutableName});
        // A "def" before any "begin" means the key's value was not a dictionary written out here.
        if (token.isName("def")) T1ParseRaise(ParseResult::Syntax);
        if (token.is(TokenKind::OriginalFontComment)) {
            requireAccepted(state.client.text(Key::OriginalFont, state.tokens.next().text));
            // Ends the whole parse as a success, with the rest of the font unread and
            // finishPrivateValues not called.
            T1ParseRaise(ParseResult::Ok);
        }
    }
    if (onBegin_) onBegin_(state);
}

ParseResult T1ParseFont(Bytes program, T1FontDesc& desc, T1ParseProcs& client) {
    return parseResultOf([&] {
        // Clears old values first; a parse that fails later leaves what it had stored by then.
        desc = T1FontDesc();
        ParseState state(program, desc, client);
        state.kind = state.tokens.readHeaderKind();
        const KeyTable& keys = outerKeysOf(state.kind);
        DictionaryReader(state).read(keys);
        // Only for kinds that start from kFontKeys, and only when reading ended without a raise.
        if (&keys == &kFontKeys) finishPrivateValues(state);
    });
}

ParseResult T1ParseRearrangedFont(Bytes program, T1ParseProcs& client) {
    return parseResultOf([&] {
        // ParseState needs a description, but the results of this parse go to the client alone.
        T1FontDesc unused;
        ParseState state(program, unused, client);
        state.kind = state.tokens.readHeaderKind();
        parseCMapResource(state);
    });
}

}  // namespace vern::fontengine
