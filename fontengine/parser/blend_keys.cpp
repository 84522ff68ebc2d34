// The keys that describe a multiple-master font's design space, and those of its two Blend
// dictionaries, where each value is an array with one entry for each master.
#include <array>
#include <utility>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

void requireCount(bool holds) {
    if (!holds) T1ParseRaise(ParseResult::BadCount);
}

// Whichever of WeightVector and the design positions comes first sets the number of masters, and
// the other must agree. The master records are created here, so keys that store one value for each
// master can succeed only after this has run.
void fixMasterCount(ParseState& state, size_t count) {
    T1FontDesc& desc = *state.desc;
    if (desc.masterCount != 0) return requireCount(count == desc.masterCount);
    requireCount(count >= 1 && count <= kMaxMasters);
    desc.masters.resize(count);
    desc.masterCount = static_cast<uint16_t>(count);
    requireAccepted(state.client.masterCount(desc.masterCount));
}

// The same rule for axes: the first array to give a count sets it and tells the client, and later
// ones must match it.
void fixAxisCount(ParseState& state, int count) {
    if (state.axisCount != 0) return requireCount(count == state.axisCount);
    requireCount(count >= 1 && count <= kMaxAxes);
    state.axisCount = count;
    requireAccepted(state.client.axisCount(count));
}

// Until the count is known, the engine's maximum is the limit, so a client is not handed an axis
// beyond it.
void checkAxis(const ParseState& state, int axis) {
    requireCount(axis < (state.axisCount != 0 ? state.axisCount : kMaxAxes));
}

// Reads an array that is already open, calling `store(master's index, token)` for each entry.
template <class Store>
void readMasterTokens(ParseState& state, Store store) {
    int master = 0;
    for (Token token; state.tokens.nextInArray(token); ++master) {
        // Tested before the store, which uses the number as an index into the master records.
        requireCount(master < state.desc->masterCount);
        store(master, token);
    }
    // An array that is too short fails as well, so no master is silently left with its earlier
    // value.
    requireCount(master == state.desc->masterCount);
}

// The same for numbers, which go to `field(master's record)`.
template <class Field>
void readMasterNumbers(ParseState& state, Field field) {
    readMasterTokens(state,
                     [&](int master, const Token& token) { field(state.desc->masters[master]) = token.toFixed(); });
}

template <Fixed T1PrivateRec::*field>
void storeInMasters(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    readMasterNumbers(state, [](T1PrivateRec& master) -> Fixed& { return master.*field; });
}

// These values are not kept in the master records but go straight to the client, one call for each
// master.
template <Key key>
void passMasterNumbers(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    readMasterTokens(state, [&](int master, const Token& token) {
        requireAccepted(state.client.masterNumber(key, master, token.toFixed()));
    });
}

// The box is given side by side, not master by master. With two masters, [[-50 -40] [-200 -210]
// [1000 1100] [900 950]] gives the first one the box -50 -200 1000 900.
void parseBlendBBox(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    for (auto side : {&FontBox::left, &FontBox::bottom, &FontBox::right, &FontBox::top}) {
        state.tokens.expect(TokenKind::Open);
        readMasterNumbers(state, [=](T1PrivateRec& master) -> Fixed& { return master.fontBBox.*side; });
    }
    state.tokens.expect(TokenKind::Close);
}

// Reads the bottoms, whose array is already open, and the tops of one zone.
void readMasterZone(ParseState& state, const ZoneFields& fields, int zone) {
    // Blend values may only refine zones that the font's layout already counts; they cannot add
    // one.
    requireCount(zone < (state.desc->*fields.layout).count);
    const auto zoneOf = [&](T1PrivateRec& master) -> BlueZone& { return (master.*fields.zones)[zone]; };
    readMasterNumbers(state, [&](T1PrivateRec& master) -> Fixed& { return zoneOf(master).bottom; });
    // Bottoms and tops are two arrays in a row. The caller has opened the first, so only the
    // second is opened here. For [-15 -12] [0 0], the first master's zone runs from -15 to 0 and
    // the second's from -12 to 0.
    state.tokens.expect(TokenKind::Open);
    readMasterNumbers(state, [&](T1PrivateRec& master) -> Fixed& { return zoneOf(master).top; });
}

template <const ZoneFields& fields>
void parseBlendBlueValues(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    for (int zone = 0; state.tokens.nextSubarray(); ++zone) {
        requireCount(zone < 2 || !(state.desc->*fields.layout).isBottom(zone));
        readMasterZone(state, fields, zone);
    }
}

template <const ZoneFields& fields>
void parseBlendOtherBlues(ParseState& state) {
    const ZoneLayout& layout = state.desc->*fields.layout;
    // The OtherBlues go into the bottom zones that follow zone 0. If isBottom is first true again
    // at 3, the first pair goes to zone 3. If there is none, `zone` ends at the count, and
    // readMasterZone refuses the first pair.
    int zone = 1;
    while (zone < layout.count && !layout.isBottom(zone)) ++zone;
    state.tokens.expect(TokenKind::Open);
    for (; state.tokens.nextSubarray(); ++zone) readMasterZone(state, fields, zone);
}

void parseBlendForceBold(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    readMasterTokens(state, [&](int master, const Token& token) {
        state.desc->masters[master].forceBold = token.toBoolean();
        // Marks the value as given by the font, even when it is false.
        state.desc->masters[master].forceBoldGiven = true;
    });
}

// The values are wrapped in a second array, as in [[70 90]] for two masters, so storeInMasters
// reads the inner one between the outer brackets.
template <Fixed T1PrivateRec::*field>
void parseBlendStandardStem(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    storeInMasters<field>(state);
    state.tokens.expect(TokenKind::Close);
}

// One subarray for each snap width, with an entry for each master. With two masters, [[70 90] [80
// 105]] gives the first 70 and 80 and the second 90 and 105.
template <const StemFields& fields>
void parseBlendStemSnap(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    uint16_t count = 0;
    for (; state.tokens.nextSubarray(); ++count) {
        // Stops before the index would run past the masters' snap arrays.
        if (count == kMaxStemSnaps) T1ParseRaise(ParseResult::Syntax);
        readMasterNumbers(state, [=](T1PrivateRec& master) -> Fixed& { return (master.*fields.snaps)[count]; });
    }
    // All masters share one count, and fewer subarrays than it already says would leave old widths
    // in the last places. More are accepted and raise it.
    requireCount(count >= state.desc->*fields.snapCount);
    state.desc->*fields.snapCount = count;
}

void shareBoundingBox(ParseState& state) {
    // Only the first call copies. A second would put the first master's box over those that a
    // Blend dictionary has given the others.
    if (std::exchange(state.boxesShared, true)) return;
    for (T1PrivateRec& master : state.desc->masters) master.fontBBox = state.firstMaster().fontBBox;
}

constexpr KeyRow kBlendFontRows[] = {
    {"FontBBox", parseBlendBBox},
    {"ItalicAngle", passMasterNumbers<Key::ItalicAngle>},
    {"UnderlinePosition", passMasterNumbers<Key::UnderlinePosition>},
    {"UnderlineThickness", passMasterNumbers<Key::UnderlineThickness>},
};

// The rows are in byte order of their names, which puts the keys that begin with a small letter
// last.
constexpr KeyRow kBlendPrivateRows[] = {
    {"BlueFuzz", storeInMasters<&T1PrivateRec::blueFuzz>},
    {"BlueScale", storeInMasters<&T1PrivateRec::blueScale>},
    {"BlueShift", storeInMasters<&T1PrivateRec::blueShift>},
    {"BlueValues", parseBlendBlueValues<kOwnZones>},
    {"FamilyBlues", parseBlendBlueValues<kFamilyZones>},
    {"FamilyOtherBlues", parseBlendOtherBlues<kFamilyZones>},
    {"ForceBold", parseBlendForceBold},
    {"OtherBlues", parseBlendOtherBlues<kOwnZones>},
    {"StdHW", parseBlendStandardStem<&T1PrivateRec::stdHW>},
    {"StdVW", parseBlendStandardStem<&T1PrivateRec::stdVW>},
    {"StemSnapH", parseBlendStemSnap<kHorizontalStems>},
    {"StemSnapV", parseBlendStemSnap<kVerticalStems>},
    {"defaultSidebearingX", storeInMasters<&T1PrivateRec::defaultSidebearingX>},
    {"defaultSidebearingY", storeInMasters<&T1PrivateRec::defaultSidebearingY>},
    {"defaultWidthX", storeInMasters<&T1PrivateRec::defaultWidthX>},
    {"defaultWidthY", storeInMasters<&T1PrivateRec::defaultWidthY>},
};

}  // namespace

// Each table carries the function that spreads the first master's values over the others, as the
// entries above overwrite only what the dictionary lists.
constinit const KeyTable kBlendFontKeys(kBlendFontRows, shareBoundingBox);
constinit const KeyTable kBlendPrivateKeys(kBlendPrivateRows, sharePrivateValues);

// A Blend dictionary lists only what varies; the rest is the same in every master.
void sharePrivateValues(ParseState& state) {
    // Runs once, since a repeat would undo the values already read for single masters.
    if (std::exchange(state.privateShared, true)) return;
    // Done before the copy, so that anything it changes in the first master reaches the others
    // too.
    adoptErodeWidth(state);
    for (T1PrivateRec& master : state.desc->masters) {
        // The box belongs to the font dictionary and may already differ from master to master, so
        // it is set aside while the rest of the record is replaced.
        const FontBox box = master.fontBBox;
        master = state.firstMaster();
        master.fontBBox = box;
    }
}

void parseWeightVector(ParseState& state) {
    WeightVector weights{};
    const size_t count = state.tokens.readArray(weights);
    // The client learns the number of masters before it receives their weights.
    fixMasterCount(state, count);
    requireAccepted(state.client.weightVector(std::span(weights).first(count)));
}

// [/Weight /Width]
void parseAxisTypes(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    int axis = 0;
    for (Token token; state.tokens.nextInArray(token); ++axis) {
        // Checked before the client sees the axis; the total can be settled only once the array
        // has closed.
        checkAxis(state, axis);
        requireAccepted(state.client.axisType(axis, token.toText()));
    }
    fixAxisCount(state, axis);
}

// [[[200 0] [900 1]] [[300 0] [700 1]]]
void parseDesignMap(ParseState& state) {
    // Three levels deep: axes, their points, and two numbers for each point. In the example above,
    // axis 0 gets the points 200 to 0 and 900 to 1.
    Tokenizer& tokens = state.tokens;
    tokens.expect(TokenKind::Open);
    int axis = 0;
    for (; tokens.nextSubarray(); ++axis) {
        checkAxis(state, axis);
        std::array<DesignMapPoint, kMaxDesignMapPoints> points;
        size_t count = 0;
        for (; tokens.nextSubarray(); ++count) {
            requireCount(count < kMaxDesignMapPoints);
            points[count].design = tokens.next().toFixed();
            points[count].normalized = tokens.next().toFixed();
            // A point must have exactly two numbers; a third one fails here.
            tokens.expect(TokenKind::Close);
        }
        // The array is not initialised, so only the points that were read are passed on.
        requireAccepted(state.client.designMap(axis, std::span(points).first(count)));
    }
    fixAxisCount(state, axis);
}

// [[0 0] [1 0] [0 1] [1 1]]
void parseDesignPositions(ParseState& state) {
    state.tokens.expect(TokenKind::Open);
    // Positions are collected first because the number of masters is known only at the end, and
    // the client is to hear it before the first position.
    std::array<DesignVector, kMaxMasters> positions{};
    int count = 0;
    for (; state.tokens.nextSubarray(); ++count) {
        requireCount(count < kMaxMasters);
        // Each position fixes or confirms the axis count, so all must have the same length: [0 0]
        // followed by [1] fails.
        fixAxisCount(state, static_cast<int>(state.tokens.readArrayRest(positions[count])));
    }
    fixMasterCount(state, count);
    for (int master = 0; master < count; ++master) {
        requireAccepted(state.client.designPosition(master, positions[master]));
    }
}

}  // namespace vern::fontengine
