// What the parts of the parser share: the state of one parse, and the tables of keys.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "fontengine/parser/tokenizer.h"
#include "fontengine/xnum.h"
#include "support/bytes.h"

namespace vern::fontengine {

struct ParseState {
    ParseState(Bytes program, T1FontDesc& description, T1ParseProcs& procs)
        : tokens(program, procs), client(procs), desc(&description) {}

    bool isComposite() const { return kind != HeaderKind::Type1; }
    bool isComplete() const { return privateBegun && charStringsRead && subrsRead; }
    T1PrivateRec& firstMaster() { return desc->masters.front(); }

    Tokenizer tokens;
    T1ParseProcs& client;
    T1FontDesc* desc;  // moves from one entry of an FDArray to the next
    HeaderKind kind = HeaderKind::Type1;

    bool privateBegun = false;
    bool charStringsRead = false;
    bool subrsRead = false;
    bool zonesFrozen = false;  // what follows belongs to the font that this one builds on
    bool boxesShared = false;
    bool privateShared = false;
    Fixed erodeWidth = 0;
    int axisCount = 0;
    std::optional<int32_t> majorVersion;

    // The operands of a CMap's operators.
    int32_t lastNumber = 0;
    std::string_view lastName;
};

inline void requireAccepted(bool accepted) {
    if (!accepted) T1ParseRaise(ParseResult::Refused);
}

// Reads the value that follows a key.
using KeyHandler = void (*)(ParseState&);

struct KeyRow {
    std::string_view key;
    KeyHandler handler;
};

class KeyTable {
public:
    consteval KeyTable(std::span<const KeyRow> rows, KeyHandler onBegin = nullptr) : rows_(rows), onBegin_(onBegin) {
        for (size_t i = 1; i < rows.size(); ++i) {
            if (rows[i - 1].key >= rows[i].key) throw "the rows must be sorted by key";
        }
    }

    // Runs the handler of `key`; false when the table has none.
    bool handle(std::string_view key, ParseState& state) const;

    // Skips to the "begin" of a dictionary of these keys.
    void enter(ParseState& state) const;

private:
    std::span<const KeyRow> rows_;
    KeyHandler onBegin_;
};

extern const KeyTable kFontKeys, kPrivateKeys, kBlendFontKeys, kBlendPrivateKeys;
extern const KeyTable kCompositeKeys, kDerivedKeys, kCIDFontKeys;

// Handlers that hand a value to the client.

template <Key key>
void passText(ParseState& state) {
    requireAccepted(state.client.text(key, state.tokens.next().toText()));
}

template <Key key>
void passInteger(ParseState& state) {
    requireAccepted(state.client.integer(key, state.tokens.next().toInteger()));
}

template <Key key>
void passNumber(ParseState& state) {
    requireAccepted(state.client.number(key, state.tokens.next().toFixed()));
}

// Handlers that store a value in the description.

template <auto field>
void storeInteger(ParseState& state) {
    auto& value = state.desc->*field;
    value = static_cast<std::remove_reference_t<decltype(value)>>(state.tokens.next().toInteger());
}

template <Fixed T1FontDesc::*field>
void storeNumber(ParseState& state) {
    state.desc->*field = state.tokens.next().toFixed();
}

// The fields that hold one list of zones, or the stems of one direction.

struct ZoneFields {
    ZoneLayout T1FontDesc::*layout;
    BlueZones T1PrivateRec::*zones;
};

struct StemFields {
    Fixed T1PrivateRec::*standard;
    StemSnaps T1PrivateRec::*snaps;
    uint16_t T1FontDesc::*snapCount;
};

inline constexpr ZoneFields kOwnZones{&T1FontDesc::blues, &T1PrivateRec::blues};
inline constexpr ZoneFields kFamilyZones{&T1FontDesc::familyBlues, &T1PrivateRec::familyBlues};
inline constexpr StemFields kHorizontalStems{&T1PrivateRec::stdHW, &T1PrivateRec::stemSnapH,
                                             &T1FontDesc::stemSnapHCount};
inline constexpr StemFields kVerticalStems{&T1PrivateRec::stdVW, &T1PrivateRec::stemSnapV, &T1FontDesc::stemSnapVCount};

// font_keys.cpp
void parseEncoding(ParseState& state);
void parseFontBBox(ParseState& state);
void parseFontMatrix(ParseState& state);
void parseFontType(ParseState& state);
FontMatrix readMatrix(Tokenizer& tokens);

// private_keys.cpp
void adoptErodeWidth(ParseState& state);
void finishPrivateValues(ParseState& state);

// programs.cpp
void parseCharStrings(ParseState& state);

// Reads the array if `key` is Subrs, and answers the key that is left to handle, if any: some
// arrays are seen to have ended only at the next one.
std::string_view parseAnySubrs(ParseState& state, std::string_view key);

// blend_keys.cpp
void parseWeightVector(ParseState& state);
void parseAxisTypes(ParseState& state);
void parseDesignMap(ParseState& state);
void parseDesignPositions(ParseState& state);
void sharePrivateValues(ParseState& state);

// composite_keys.cpp
void parseCDevProc(ParseState& state);
void parseCharOffsets(ParseState& state);
void parsePGFArray(ParseState& state);
void parseStartData(ParseState& state);
int32_t passNameListRest(ParseState& state, Key key);

// cmap_keys.cpp
void parseCMapResource(ParseState& state);

}  // namespace vern::fontengine
