// The keys of composite fonts, derived fonts and CIDFonts.
#include <array>
#include <utility>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

// The limit given to toCount for the lengths of FDepVector and FDArray.
constexpr int32_t kMaxListLength = 0xFFFF;

// Between the count and the operator that reads the bytes.
constexpr int kTokensAfterCharOffsetsCount = 2;

// Accepts null, a name or a procedure. Any name but StandardCDevProc counts as a procedure, as
// does a body in braces, which is stepped over unread.
CDevProcKind readCDevProc(Tokenizer& tokens) {
    const Token token = tokens.next();
    if (token.isName("null")) return CDevProcKind::None;
    if (token.is(TokenKind::LiteralName)) {
        return token.text == "StandardCDevProc" ? CDevProcKind::Standard : CDevProcKind::Procedure;
    }
    if (!token.is(TokenKind::Open)) T1ParseRaise(ParseResult::Syntax);
    tokens.skipGroupRest();
    return CDevProcKind::Procedure;
}

// The opening bracket must already be taken. The client hears kCountFollows before the first entry
// and the true count after the last, because an array does not state its length ahead.
void passNameList(ParseState& state, Key key) {
    requireAccepted(state.client.listCount(key, kCountFollows));
    requireAccepted(state.client.listCount(key, passNameListRest(state, key)));
}

// /Name findfont, or /Name true 2 1234 RD ...
void parseDescendant(ParseState& state, int32_t index) {
    Tokenizer& tokens = state.tokens;
    const String name(tokens.next().toName());
    const Token token = tokens.next();
    // The token after the name tells the two forms apart: findfont refers to a font by name,
    // anything else starts the font's own data.
    if (token.isName("findfont")) return requireAccepted(state.client.listEntry(Key::FDepVector, index, name));

    // In "/Name true 2 1234 RD" the flag is true and the number 2, and readBinary goes on from
    // 1234. Flag and number are read before the call because the order of arguments is not fixed.
    const bool flag = token.toBoolean();
    const int32_t number = tokens.next().toInteger();
    requireAccepted(state.client.descendantData(index, name, flag, number, tokens.readBinary()));
}

void parseFDepVector(ParseState& state) {
    Token token = state.tokens.next();
    // An array lists only names; a number opens the longer form, in which each entry gives its
    // index.
    if (token.is(TokenKind::Open)) return passNameList(state, Key::FDepVector);
    if (!token.is(TokenKind::Number)) T1ParseRaise(ParseResult::Syntax);

    const int32_t count = token.toCount(kMaxListLength);
    requireAccepted(state.client.listCount(Key::FDepVector, count));
    state.tokens.skipToName("dup");
    // `token` still holds the count here, so the loop is entered, and the first token it reads is
    // the one after "dup".
    while (!token.isName("def")) {
        token = state.tokens.nextWithin();
        // A number met at this point is an index, as parseDescendant takes those that belong to
        // the entry itself. With a count of 3 the limit is 2.
        if (token.is(TokenKind::Number)) parseDescendant(state, token.toCount(count - 1));
    }
}

// /First /Second [0 0 1 1] [/A /B] [1 0 0 1 0 0] null ]
void parseMDFVEntry(ParseState& state, int32_t index) {
    Tokenizer& tokens = state.tokens;
    const std::string_view first = tokens.expect(TokenKind::LiteralName).toName();
    const std::string_view second = tokens.expect(TokenKind::LiteralName).toName();
    std::array<Fixed, 4> values{};
    tokens.readArray(values);
    tokens.expect(TokenKind::Open);
    // Begins the entry before its names are read, since those reach the client as listEntry calls
    // under the same MDFV key. Their number goes to endMDFVEntry, while listCount is kept for the
    // entries.
    requireAccepted(state.client.beginMDFVEntry(index, first, second, values));

    const int32_t nameCount = passNameListRest(state, Key::MDFV);
    const FontMatrix matrix = readMatrix(tokens);
    requireAccepted(state.client.endMDFVEntry(nameCount, matrix, readCDevProc(tokens)));
    // Closes the array that nextSubarray opened, so that its next call in parseMDFV starts between
    // two entries.
    tokens.expect(TokenKind::Close);
}

void parseMDFV(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    requireAccepted(state.client.listCount(Key::MDFV, kCountFollows));
    int32_t count = 0;
    for (; state.tokens.nextSubarray(); ++count) parseMDFVEntry(state, count);
    requireAccepted(state.client.listCount(Key::MDFV, count));
}

// Only type 0 is accepted. It is reported under the same key as FontType, which has a row of its
// own in kCIDFontRows.
void parseCIDFontType(ParseState& state) {
    if (state.tokens.next().toInteger() != 0) T1ParseRaise(ParseResult::Syntax);
    requireAccepted(state.client.integer(Key::FontType, 0));
}

void parseXUID(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    std::array<int32_t, 3> id;
    for (int32_t& part : id) part = state.tokens.next().toInteger();
    requireAccepted(state.client.xuid(id[0], id[1], id[2]));
    // Takes the token after the third number, which is the closing bracket when the array has
    // three.
    state.tokens.next();
}

// One dictionary of an FDArray, with the Private dictionary inside it.
class FDArrayEntryReader {
public:
    // Points state.desc at the entry, so handlers that store through it, such as parseFontMatrix,
    // work here unchanged. The destructor puts the outer one back, also when a handler throws.
    FDArrayEntryReader(ParseState& state, T1FontDesc& entry)
        : state_(state), outer_(std::exchange(state.desc, &entry)) {}
    FDArrayEntryReader(const FDArrayEntryReader&) = delete;
    ~FDArrayEntryReader() { state_.desc = outer_; }

    // The entry starts as a copy of the outer description, so whatever it does not set keeps the
    // outer value. The major version is not passed down in this way.
    void read() {
        *state_.desc = *outer_;
        state_.majorVersion.reset();
        kCIDFontKeys.enter(state_);
        while (depth_ > 0) {
            const Token token = state_.tokens.nextWithin();
            if (token.is(TokenKind::LiteralName)) onKey(token.text);
            // Skips procedures and arrays whole, so a "begin" or "end" inside them does not upset
            // the depth.
            if (token.is(TokenKind::Open)) state_.tokens.skipGroupRest();
            if (token.isName("begin")) ++depth_;
            // Compares the depth before lowering it. Private opens at depth 2, so its "end" finds
            // 2 == 2, clears privateDepth_ and leaves 1; the entry's own "end" then leaves 0 and
            // stops the loop.
            if (token.isName("end") && depth_-- == privateDepth_) privateDepth_ = 0;
            if (token.isName("StartData")) T1ParseRaise(ParseResult::Syntax);
        }
    }

private:
    void onKey(std::string_view key) {
        key = parseAnySubrs(state_, key);
        // Refused before the lookup, because the FDArray row in kCIDFontKeys would start
        // parseFDArray again inside an entry.
        if (key == "FDArray") T1ParseRaise(ParseResult::Syntax);
        if (privateDepth_ != 0) {
            kPrivateKeys.handle(key, state_);
        } else if (key == "Private") {
            kPrivateKeys.enter(state_);
            // enter has taken Private's "begin", so read does not see it and the depth is raised
            // here.
            privateDepth_ = ++depth_;
        } else {
            kCIDFontKeys.handle(key, state_);
        }
    }

    ParseState& state_;
    T1FontDesc* outer_;
    // Starts at 1 for the entry's own "begin", taken by kCIDFontKeys.enter.
    size_t depth_ = 1;
    size_t privateDepth_ = 0;  // 0 outside the Private dictionary
};

void parseFDArray(ParseState& state) {
    const int32_t count = state.tokens.next().toCount(kMaxListLength);
    requireAccepted(state.client.listCount(Key::FDArray, count));
    for (int32_t index = 0; index < count; ++index) {
        T1FontDesc* entry = state.client.beginFDArrayEntry(index);
        requireAccepted(entry != nullptr);
        // The reader is a temporary, destroyed at the end of this statement, so state.desc is the
        // outer description again before endFDArrayEntry is called.
        FDArrayEntryReader(state, *entry).read();
        requireAccepted(state.client.endFDArrayEntry(index));
    }
    state.privateBegun = true;
}

constexpr KeyRow kCompositeRows[] = {
    {"Encoding", parseEncoding},
    {"FDepVector", parseFDepVector},
    {"FMapType", passInteger<Key::FMapType>},
    {"FontBBox", parseFontBBox},
    {"FontMatrix", parseFontMatrix},
    {"FontName", passText<Key::FontName>},
    {"FontType", parseFontType},
    {"MDFV", parseMDFV},
    {"MDID", passInteger<Key::MDID>},
    {"PGFontID", passInteger<Key::PGFontID>},
    {"PaintType", storeInteger<&T1FontDesc::paintType>},
    {"PrefEnc", passText<Key::PrefEnc>},
    {"SubsVector", passText<Key::SubsVector>},
    {"WMode", passInteger<Key::WMode>},
    {"version", passText<Key::Version>},
};

// CharStrings is a name here. DictionaryReader::onKey asks the table before it tests for that key
// itself, so parseCharStrings is not called while this table is in force.
constexpr KeyRow kDerivedRows[] = {
    {"CDevProc", parseCDevProc},
    {"CharOffsets", parseCharOffsets},
    {"CharStrings", passText<Key::CharStringsName>},
    {"Encoding", parseEncoding},
    {"FontBBox", parseFontBBox},
    {"FontMatrix", parseFontMatrix},
    {"FontName", passText<Key::FontName>},
    {"FontType", parseFontType},
    {"PGFArray", parsePGFArray},
    {"PaintType", storeInteger<&T1FontDesc::paintType>},
    {"UniqueID", passInteger<Key::UniqueID>},
    {"WMode", passInteger<Key::WMode>},
    {"version", passText<Key::Version>},
};

// Serves the outer dictionary and the entries of FDArray alike. CIDFontName is therefore what
// reports the font's name, and FontName goes out as CIDComponentName.
constexpr KeyRow kCIDFontRows[] = {
    {"CIDCount", passInteger<Key::CIDCount>},
    {"CIDFontName", passText<Key::FontName>},
    {"CIDFontType", parseCIDFontType},
    {"CIDFontVersion", passInteger<Key::CIDFontVersion>},
    {"CIDMapOffset", passInteger<Key::CIDMapOffset>},
    {"FDArray", parseFDArray},
    {"FDBytes", passInteger<Key::FDBytes>},
    {"FontBBox", parseFontBBox},
    {"FontMatrix", parseFontMatrix},
    {"FontName", passText<Key::CIDComponentName>},
    {"FontType", parseFontType},
    {"FullName", passText<Key::FullName>},
    {"GDBytes", passInteger<Key::GDBytes>},
    {"Notice", passText<Key::Notice>},
    {"Ordering", passText<Key::Ordering>},
    {"PaintType", storeInteger<&T1FontDesc::paintType>},
    {"Registry", passText<Key::Registry>},
    {"Supplement", passInteger<Key::Supplement>},
    {"UIDBase", passInteger<Key::UIDBase>},
    {"UnderlinePosition", passNumber<Key::UnderlinePosition>},
    {"UnderlineThickness", passNumber<Key::UnderlineThickness>},
    {"XUID", parseXUID},
};

}  // namespace

constinit const KeyTable kCompositeKeys(kCompositeRows);
constinit const KeyTable kDerivedKeys(kDerivedRows);
constinit const KeyTable kCIDFontKeys(kCIDFontRows);

// Starts after the opening bracket and reads up to the closing one. An element that is no literal
// name is refused; an empty list answers 0.
int32_t passNameListRest(ParseState& state, Key key) {
    int32_t count = 0;
    for (Token token; state.tokens.nextInArray(token); ++count) {
        if (!token.is(TokenKind::LiteralName)) T1ParseRaise(ParseResult::Syntax);
        requireAccepted(state.client.listEntry(key, count, token.text));
    }
    return count;
}

void parseCDevProc(ParseState& state) {
    requireAccepted(state.client.integer(Key::CDevProc, static_cast<int32_t>(readCDevProc(state.tokens))));
}

void parseCharOffsets(ParseState& state) {
    requireAccepted(state.client.charOffsets(state.tokens.readBinary(kTokensAfterCharOffsetsCount)));
}

void parsePGFArray(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    passNameList(state, Key::PGFArray);
}

// (Binary) 1234 StartData
void parseStartData(ParseState& state) {
    Tokenizer& tokens = state.tokens;
    if (tokens.expect(TokenKind::StringText).text != "Binary") T1ParseRaise(ParseResult::Syntax);
    // The number must be there, but its value is not used.
    tokens.expect(TokenKind::Number);
    tokens.expectName("StartData");
    // Must come right after StartData is read, as the offset tells the client where the tokenizer
    // stands at that moment.
    requireAccepted(state.client.startData(tokens.offset()));
    // The glyph programs are left to the client in the binary data; without this flag
    // requireCharStrings would refuse the font.
    state.charStringsRead = true;
}

}  // namespace vern::fontengine
