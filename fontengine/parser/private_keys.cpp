// The keys of a Private dictionary, and what is made of them once the font is read.
#include <algorithm>
#include <array>

#include "fontengine/parser/parse_state.h"

namespace vern::fontengine {
namespace {

// Both limits count numbers, two to a zone: at most seven zones in the one list and five in the
// other. appendZones reads into an array of kMaxBlueValues, so the other limit may not be the
// larger.
constexpr size_t kMaxBlueValues = 14;
constexpr size_t kMaxOtherBlues = 10;

// The customary Erode procedure has the font's stem width as its sixteenth token.
constexpr int kErodeWidthPosition = 16;
constexpr Fixed kMinErodeWidth = 20 * kFixedOne;
constexpr Fixed kMaxErodeWidth = 400 * kFixedOne;

// The stem widths of primogenital fonts before this version are not to be used.
constexpr int32_t kFirstVersionWithStems = 3;

constexpr StemFields kBothDirections[] = {kHorizontalStems, kVerticalStems};

// The plain keys speak for the first master alone, so desc->masters must not be empty when a
// handler runs.
template <Fixed T1PrivateRec::*field>
void storeInFirstMaster(ParseState& state) {
    state.firstMaster().*field = state.tokens.next().toFixed();
}

// Appends the zones of an array of at most `maxValues` numbers, and answers how many they are.
int appendZones(ParseState& state, const ZoneFields& fields, size_t maxValues) {
    std::array<Fixed, kMaxBlueValues> values;
    const size_t count = state.tokens.readArray(std::span(values).first(maxValues));
    ZoneLayout& layout = state.desc->*fields.layout;
    // Checked before the first write. An odd number lacks its partner, and zones already in the
    // layout count too, because BlueValues and OtherBlues fill one list: with 3 zones present, 8
    // numbers need room for 7.
    if (count % 2 != 0 || layout.count + count / 2 > kMaxBlueZones) {
        T1ParseRaise(ParseResult::Syntax);
    }
    for (size_t i = 0; i < count; i += 2) {
        // The font gives the lower edge first and the record holds the upper one first, so -15 0
        // is stored as {0, -15}. Equal edges pass.
        if (values[i] > values[i + 1]) T1ParseRaise(ParseResult::Syntax);
        (state.firstMaster().*fields.zones)[layout.count++] = {values[i + 1], values[i]};
    }
    return static_cast<int>(count / 2);
}

// These zones go in front of any others, and the first of them is the baseline's.
template <const ZoneFields& fields>
void parseBlueValues(ParseState& state) {
    // Returns with the array unread, so that the zones of the underlying font are not added to
    // those already taken.
    if (state.zonesFrozen) return;
    const int added = appendZones(state, fields, kMaxBlueValues);
    // An empty array must not set bit 0 of the mask, which would then mark whatever zone happens
    // to come first.
    if (added == 0) return;
    ZoneLayout& layout = state.desc->*fields.layout;
    const auto zones = (state.firstMaster().*fields.zones).begin();
    // appendZones put the new zones last; the rotation brings them to the front and keeps the
    // order within both groups. If OtherBlues came first with A B and this array adds C D E, then
    // A B C D E becomes C D E A B.
    std::rotate(zones, zones + layout.count - added, zones + layout.count);
    // The bits move with their zones: in that example 0b11 for A B becomes 0b11000, and bit 0 for
    // C makes it 0b11001.
    layout.bottomMask = layout.bottomMask << added | 1;
}

template <const ZoneFields& fields>
void parseOtherBlues(ParseState& state) {
    if (state.zonesFrozen) return;
    const int added = appendZones(state, fields, kMaxOtherBlues);
    ZoneLayout& layout = state.desc->*fields.layout;
    // Each zone of this list gets its bit at the place appendZones gave it: two zones added behind
    // three set bits 3 and 4. An empty array sets none.
    layout.bottomMask |= ((1u << added) - 1) << (layout.count - added);
}

template <const StemFields& fields>
void parseStandardStem(ParseState& state) {
    StemSnaps widths{};
    const size_t count = state.tokens.readArray(widths);
    if (count > 0) state.firstMaster().*fields.standard = widths[0];
    // Several widths under a standard-stem key serve as snap widths too, unless the direction
    // already has some. A StemSnap key that comes later replaces them.
    if (count > 1 && state.desc->*fields.snapCount == 0) {
        state.firstMaster().*fields.snaps = widths;
        state.desc->*fields.snapCount = static_cast<uint16_t>(count);
    }
}

template <const StemFields& fields>
void parseStemSnap(ParseState& state) {
    state.desc->*fields.snapCount = static_cast<uint16_t>(state.tokens.readArray(state.firstMaster().*fields.snaps));
}

void parseErode(ParseState& state) {
    if (!state.tokens.next().is(TokenKind::Open)) return;
    Token token;
    for (int position = 1; position <= kErodeWidthPosition; ++position) {
        // The procedure has fewer than sixteen tokens. Its closing bracket has just been read, so
        // nothing is left to skip.
        if (!state.tokens.nextInArray(token)) return;
        // A nested group counts as one token, whatever it holds. The token itself stays an Open,
        // so a group in the sixteenth place gives a width of 0 below.
        if (token.is(TokenKind::Open)) state.tokens.skipGroupRest();
    }
    const Fixed width = token.is(TokenKind::Number) ? token.toFixed() : 0;
    // Widths from 20 to 400, both included, are taken. Anything else leaves erodeWidth as it was,
    // since the procedure may not be the customary one.
    if (width >= kMinErodeWidth && width <= kMaxErodeWidth) state.erodeWidth = width;
    state.tokens.skipGroupRest();
}

void parseForceBold(ParseState& state) {
    state.firstMaster().forceBold = state.tokens.next().toBoolean();
    // Tells a font that says false from one that says nothing.
    state.firstMaster().forceBoldGiven = true;
}

// The key marks an ideographic font whatever its value.
void noteRndStemUp(ParseState& state) { state.desc->languageGroup = 1; }

void notePrivateBegun(ParseState& state) { state.privateBegun = true; }

// Sorted by byte value, so capitals come before small letters; the KeyTable constructor turns a
// row that is out of place or given twice into a compile error. Subrs has no row here, as
// parseAnySubrs takes it.
constexpr KeyRow kPrivateRows[] = {
    {"BlueFuzz", storeInFirstMaster<&T1PrivateRec::blueFuzz>},
    {"BlueScale", storeInFirstMaster<&T1PrivateRec::blueScale>},
    {"BlueShift", storeInFirstMaster<&T1PrivateRec::blueShift>},
    {"BlueValues", parseBlueValues<kOwnZones>},
    {"CDV", storeInteger<&T1FontDesc::cdv>},
    {"Erode", parseErode},
    {"ExpansionFactor", storeNumber<&T1FontDesc::expansionFactor>},
    {"FamilyBlues", parseBlueValues<kFamilyZones>},
    {"FamilyOtherBlues", parseOtherBlues<kFamilyZones>},
    {"ForceBold", parseForceBold},
    {"ForceBoldThreshold", storeNumber<&T1FontDesc::forceBoldThreshold>},
    {"LanguageGroup", storeInteger<&T1FontDesc::languageGroup>},
    {"NDV", storeInteger<&T1FontDesc::ndv>},
    {"OtherBlues", parseOtherBlues<kOwnZones>},
    {"PGFontID", passInteger<Key::PGFontID>},
    {"RndStemUp", noteRndStemUp},
    {"RunInt", passText<Key::RunInt>},
    {"SDBytes", passInteger<Key::SDBytes>},
    {"StdHW", parseStandardStem<kHorizontalStems>},
    {"StdVW", parseStandardStem<kVerticalStems>},
    {"StemSnapH", parseStemSnap<kHorizontalStems>},
    {"StemSnapV", parseStemSnap<kVerticalStems>},
    {"SubrCount", passInteger<Key::SubrCount>},
    {"SubrMapOffset", passInteger<Key::SubrMapOffset>},
    {"UniqueID", storeInteger<&T1FontDesc::privateUniqueID>},
    {"defaultSidebearingX", storeInFirstMaster<&T1PrivateRec::defaultSidebearingX>},
    {"defaultSidebearingY", storeInFirstMaster<&T1PrivateRec::defaultSidebearingY>},
    {"defaultWidthX", storeInFirstMaster<&T1PrivateRec::defaultWidthX>},
    {"defaultWidthY", storeInFirstMaster<&T1PrivateRec::defaultWidthY>},
    {"initialRandomSeed", storeNumber<&T1FontDesc::initialRandomSeed>},
    {"lenBuildCharArray", storeInteger<&T1FontDesc::lenBuildCharArray>},
    {"lenIV", storeInteger<&T1FontDesc::lenIV>},
    {"subroutineNumberBias", storeInteger<&T1FontDesc::subroutineNumberBias>},
};

// Clears what later steps could build on: without an Erode width adoptErodeWidth has nothing to
// bring back, and without a count and a standard width snapToStandardStem leaves the direction
// alone.
void dropStems(ParseState& state) {
    state.erodeWidth = 0;
    for (const StemFields& fields : kBothDirections) {
        state.desc->*fields.snapCount = 0;
        for (T1PrivateRec& master : state.desc->masters) master.*fields.standard = 0;
    }
}

void snapToStandardStem(T1FontDesc& desc, const StemFields& fields) {
    // Listed snap widths win, and a standard width of 0 in the first master means that none was
    // given.
    if (desc.*fields.snapCount != 0 || desc.masters.front().*fields.standard == 0) return;
    desc.*fields.snapCount = 1;
    // The count is common to all masters but the widths are each master's own, so every master
    // needs its first entry filled.
    for (T1PrivateRec& master : desc.masters) (master.*fields.snaps)[0] = master.*fields.standard;
}

// Overshoots may be suppressed only while the tallest zone is under a pixel high.
void clampBlueScale(T1PrivateRec& master, size_t zoneCount) {
    Fixed tallest = 0;
    for (const BlueZone& zone : std::span(master.blues).first(zoneCount)) {
        tallest = std::max(tallest, fixedSub(zone.top, zone.bottom));
    }
    // If the tallest zone has 20 units, a blueScale of 0.0625 would make it 1.25 pixels, so the
    // scale becomes 1/20 less the smallest step of a Fixed. Without zones, or with flat ones only,
    // tallest is 0 and the division is not reached.
    if (fixedMul(tallest, master.blueScale) >= kFixedOne) {
        master.blueScale = fixedDiv(kFixedOne, tallest) - 1;
    }
}

}  // namespace

constinit const KeyTable kPrivateKeys(kPrivateRows, notePrivateBegun);

// The width from Erode is a last resort, taken separately for each direction that has neither a
// standard width nor snap widths. If Erode gave none, erodeWidth is 0 and nothing changes.
void adoptErodeWidth(ParseState& state) {
    for (const StemFields& fields : kBothDirections) {
        Fixed& standard = state.firstMaster().*fields.standard;
        if (standard == 0 && state.desc->*fields.snapCount == 0) standard = state.erodeWidth;
    }
}

// The order matters: stems are dropped before the values are shared, so that no master receives
// them, and snap widths and scales are worked out afterwards, from what each master then holds.
void finishPrivateValues(ParseState& state) {
    T1FontDesc& desc = *state.desc;
    // An unknown version becomes -1 and keeps its stems. Only versions 0, 1 and 2 lose them, and
    // only in fonts that are not plain Type 1.
    const int32_t version = state.majorVersion.value_or(-1);
    if (state.isComposite() && version >= 0 && version < kFirstVersionWithStems) dropStems(state);

    // Masters without values of their own would blend the zones and stems away.
    sharePrivateValues(state);
    desc.masterCount = static_cast<uint16_t>(desc.masters.size());

    for (const StemFields& fields : kBothDirections) snapToStandardStem(desc, fields);
    // The font's own zones decide here; the family's have no part in it.
    for (T1PrivateRec& master : desc.masters) clampBlueScale(master, desc.blues.count);
}

}  // namespace vern::fontengine
