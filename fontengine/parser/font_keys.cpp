// The keys of a font dictionary and of its FontInfo.
#include <algorithm>
#include <array>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

constexpr int32_t kCodeCount = 256;
constexpr int32_t kMaxEncodingLength = 0xFFFF;
// Sent as the FontType of a font that has a PGFontType, and so distinct from the 1 or 8 that
// parseFontType accepts for that kind.
constexpr int32_t kPrimogenitalFontType = 1000;

// [/A /B /.notdef ...]
void parseEncodingArray(ParseState& state, Key key) {
    requireAccepted(state.client.beginEncoding(key, kCodeCount));
    int32_t code = 0;
    for (Token token; state.tokens.nextInArray(token); ++code) {
        // Refuses a 257th element. A shorter array is accepted, and its remaining codes are not
        // reported.
        if (!token.is(TokenKind::LiteralName) || code == kCodeCount) {
            T1ParseRaise(ParseResult::Syntax);
        }
        // .notdef is left out but still uses up a code: [/A /.notdef /B] reports codes 0 and 2.
        if (token.text != ".notdef") requireAccepted(state.client.encodingEntry(key, code, token.toName()));
    }
}

// 256 array ... dup 65 /A put ... def
void parseEncodingPuts(ParseState& state, Key key, int32_t count) {
    Tokenizer& tokens = state.tokens;
    requireAccepted(state.client.beginEncoding(key, count));
    // In composite fonts entries are looked for only after "for", so the loop that fills the array
    // is passed over.
    if (state.isComposite()) tokens.skipToName("for");
    // The highest code allowed. A composite font with a count of 300 may go up to 299, one with a
    // count of 10 still up to 255; for other fonts it is 255 whatever the count.
    const int32_t lastCode = (state.isComposite() ? std::max(count, kCodeCount) : kCodeCount) - 1;

    // The two tokens before the current one. With "dup 65 /A", they are "dup" and 65 when /A
    // arrives, so code 65 gets A; tokens that fit no such pattern just move through.
    std::array<Token, 2> before;
    for (Token token = tokens.nextWithin(); !token.isName("def"); token = tokens.nextWithin()) {
        if (before[0].isName("dup") && before[1].is(TokenKind::Number)) {
            if (token.is(TokenKind::LiteralName)) {
                requireAccepted(state.client.encodingEntry(key, before[1].toCount(lastCode), token.toName()));
            } else if (token.is(TokenKind::Number) && state.isComposite() && key == Key::Encoding) {
                requireAccepted(state.client.encodingNumber(before[1].toCount(lastCode), token.toInteger()));
            }
        }
        before = {before[1], token};
    }
}

// The first token decides the form: StandardEncoding, a bracket for a list, a number for an array
// filled by "put", or a name. The last is open only to a composite font's Encoding, so a named
// AccentEncoding is refused.
void parseEncodingOf(ParseState& state, Key key) {
    const Token token = state.tokens.next();
    if (token.isName("StandardEncoding")) {
        requireAccepted(state.client.standardEncoding(key));
    } else if (token.is(TokenKind::Open)) {
        parseEncodingArray(state, key);
    } else if (token.is(TokenKind::Number)) {
        parseEncodingPuts(state, key, token.toCount(kMaxEncodingLength));
    } else if (token.is(TokenKind::LiteralName) && state.isComposite() && key == Key::Encoding) {
        requireAccepted(state.client.text(Key::EncodingName, token.text));
        state.tokens.expectName("findencoding");
    } else {
        T1ParseRaise(ParseResult::Syntax);
    }
}

void parseAccentEncoding(ParseState& state) { parseEncodingOf(state, Key::AccentEncoding); }

// Kinds not listed, such as CIDFont, take any type.
bool allowsFontType(HeaderKind kind, int32_t type) {
    switch (kind) {
    case HeaderKind::Type1:
    case HeaderKind::Primogenital: return type == 1 || type == 8;
    case HeaderKind::StandardComposite:
    case HeaderKind::StandardCompositeBody:
    case HeaderKind::Composite: return type == 0;
    case HeaderKind::Derived: return type == 1 || type == 4 || type == 8;
    default: return true;
    }
}

// Only 0 is accepted, and only in a primogenital font. The client is told through the FontType
// key.
void parsePGFontType(ParseState& state) {
    if (state.tokens.next().toInteger() != 0 || state.kind != HeaderKind::Primogenital) {
        T1ParseRaise(ParseResult::Syntax);
    }
    requireAccepted(state.client.integer(Key::FontType, kPrimogenitalFontType));
}

void parseIsFixedPitch(ParseState& state) {
    requireAccepted(state.client.integer(Key::IsFixedPitch, state.tokens.next().toBoolean()));
}

// The version is free text; one that is no number is no reason to refuse a font.
void parseVersion(ParseState& state) {
    const std::string_view version = state.tokens.next().toText();
    requireAccepted(state.client.text(Key::Version, version));
    state.majorVersion = leadingInteger(version);
}

// The keys of FontInfo stand among the others because DictionaryReader keeps this table when that
// dictionary begins. Lower case sorts after upper, which puts isFixedPitch and version last.
constexpr KeyRow kFontRows[] = {
    {"AccentEncoding", parseAccentEncoding},
    {"BlendAxisTypes", parseAxisTypes},
    {"BlendDesignMap", parseDesignMap},
    {"BlendDesignPositions", parseDesignPositions},
    {"CDevProc", parseCDevProc},
    {"CharOffsets", parseCharOffsets},
    {"Encoding", parseEncoding},
    {"FamilyName", passText<Key::FamilyName>},
    {"FontBBox", parseFontBBox},
    {"FontMatrix", parseFontMatrix},
    {"FontName", passText<Key::FontName>},
    {"FontType", parseFontType},
    {"FullName", passText<Key::FullName>},
    {"ItalicAngle", passNumber<Key::ItalicAngle>},
    {"Notice", passText<Key::Notice>},
    {"PGFArray", parsePGFArray},
    {"PGFontType", parsePGFontType},
    {"PaintType", storeInteger<&T1FontDesc::paintType>},
    {"PrimogenitalFontName", passText<Key::FontName>},
    {"StrokeWidth", storeNumber<&T1FontDesc::strokeWidth>},
    {"SubsVector", passText<Key::SubsVector>},
    {"UnderlinePosition", passNumber<Key::UnderlinePosition>},
    {"UnderlineThickness", passNumber<Key::UnderlineThickness>},
    {"UniqueID", passInteger<Key::UniqueID>},
    {"Weight", passText<Key::Weight>},
    {"WeightVector", parseWeightVector},
    {"isFixedPitch", parseIsFixedPitch},
    {"version", parseVersion},
};

}  // namespace

constinit const KeyTable kFontKeys(kFontRows);

void parseEncoding(ParseState& state) { parseEncodingOf(state, Key::Encoding); }

void parseFontBBox(ParseState& state) {
    // The count that readArray answers is not looked at, so the zeros stand for any number it does
    // not fill in.
    std::array<Fixed, 4> box{};
    state.tokens.readArray(box);
    state.firstMaster().fontBBox = {box[0], box[1], box[2], box[3]};
}

FontMatrix readMatrix(Tokenizer& tokens) {
    std::array<Frac, 6> m{};
    // All six numbers are required, and they are read as Frac through toFrac. MDFV entries use
    // this function too.
    if (tokens.readArray(m, &Token::toFrac) != m.size()) T1ParseRaise(ParseResult::Syntax);
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

// Stores through state.desc, so inside an FDArray the matrix goes to the entry being read.
void parseFontMatrix(ParseState& state) { state.desc->fontMatrix = readMatrix(state.tokens); }

void parseFontType(ParseState& state) {
    const int32_t type = state.tokens.next().toInteger();
    // Depends on state.kind, which must be set before any key is handled. A wrong type has a
    // result of its own, apart from Syntax.
    if (!allowsFontType(state.kind, type)) T1ParseRaise(ParseResult::BadFontType);
    requireAccepted(state.client.integer(Key::FontType, type));
}

}  // namespace vern::fontengine
