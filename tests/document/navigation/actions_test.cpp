// Actions, destinations and page transitions.
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace objects;
using testing::FieldsAre;

using ActionTest = NavigationFixture;
using DestinationTest = NavigationFixture;
using TransitionTest = NavigationFixture;

// A bare name or array is a destination and reads as a GoTo action. A dictionary with /S is valid
// even if the subtype is a string, which reads as KSAtomNull. An empty /Range is no selection.
TEST_F(ActionTest, BareDestinationsCountAsGoTo) {
    const struct {
        const char* text;
        bool valid;
        KSAtom subtype;
        bool highlights = false;
    } cases[] = {
        {"/Name", true, "GoTo"_atom},
        {"[]", true, "GoTo"_atom},
        {"<< /S /Launch /Range [[0 1]] >>", true, "Launch"_atom, true},
        {"<< /S (Launch) /Range [] >>", true, KSAtomNull},
        {"<< /Range [[0 1]] >>", false, KSAtomNull},
        {"7", false, KSAtomNull},
    };
    for (const auto& [text, valid, subtype, highlights] : cases) {
        load(fileWith({text}));
        EXPECT_EQ(PDActionIsValid(object(5)), valid) << text;
        EXPECT_EQ(PDActionGetSubtype(object(5)), subtype) << text;
        EXPECT_EQ(PDActionHasTextSelect(object(5)), highlights) << text;
    }
    // Object 5 is still the number 7 of the last case.
    EXPECT_RAISES(DocError::BadAction, PDActionGetDest(object(5)));
    EXPECT_RAISES(DocError::BadAction, OvoDictGetAction(object(5)));
}

TEST_F(ActionTest, RangesBecomeASelection) {
    page = openPage("BT /F 9 Tf 9 9 Td (one two) Tj ET", "/Font << /F << /Subtype /Type1 /BaseFont /Courier >> >>",
                    "/A << /S /GoTo /Range [[4 3]] >>");
    // The pair [4 3] is a start and a length, so in the page's text it covers the word "two". The
    // selection belongs to the caller, who destroys it.
    const PDTextSelect selection = PDActionGetTextSelect(OvoDictGetAction(PDPageGetOvoObj(page)), page);
    PDHiliteEntry range{};
    EXPECT_EQ(PDTextSelectGetHiliteList(selection, &range, 1), 1);
    EXPECT_THAT(range, FieldsAre(4, 3));
    PDTextSelectDestroy(selection);
    EXPECT_EQ(PDActionGetTextSelect(directName("Fit"_atom), page), nullptr);
}

// Object 5 leads to 6 and 8, these lead to 7 and 9, and 9 leads to 10. Object 7 is left unread
// because it is the destination's page, and 10 because it lies a level too deep.
TEST_F(ActionTest, PreloadingReadsTwoLevelsButNotThePage) {
    // Far enough apart that reading one brings no other into a buffer.
    const auto apart = [](const char* text) { return text + std::string(20000, ' '); };
    load(fileWith({apart("<< /S /GoToR /D 6 0 R /F 8 0 R >>"), apart("[7 0 R /Fit]"), apart("<< /Type /Page >>"),
                   apart("<< /F 9 0 R >>"), apart("[10 0 R]"), apart("(too deep)")}));
    PDActionPreload(object(5));
    // The objects that should be in memory come first, so that reading 7 or 10 can't bring in one
    // of them and hide a miss.
    for (const int number : {6, 8, 9, 7, 10}) {
        const int64_t before = lastFile().accesses();
        OvoObjGetType(object(number));
        EXPECT_EQ(lastFile().accesses() > before, number == 7 || number == 10) << number;
    }
}

TEST_F(DestinationTest, EachFitTypeFillsItsOwnFields) {
    constexpr Fixed none = kPDViewDestUnchanged, one = kFixedOne, two = 2 * one, three = 3 * one, four = 4 * one;
    const struct {
        const char* view;
        KSAtom fitType;
        FixedRect rect;  // left, top, right, bottom
        Fixed zoom = none;
    } cases[] = {
        {"", "FitR"_atom, {none, none, none, none}},
        {"/Fit 1", "Fit"_atom, {none, none, none, none}},
        {"/XYZ 1 2 3", "XYZ"_atom, {one, two, none, none}, three},
        {"/XYZ null 2 null", "XYZ"_atom, {none, two, none, none}},
        {"/FitBH 1", "FitBH"_atom, {none, one, none, none}},
        {"/FitV 1", "FitV"_atom, {one, none, none, none}},
        {"/FitR 1 2 3 4", "FitR"_atom, {one, four, three, two}},
        {"/FitR 1 4 3 2", "FitR"_atom, {one, four, three, two}},
    };
    // /FitR lists left, bottom, right, top, so 1 2 3 4 gives a top of 4 and a bottom of 2, and the
    // same comes out when the vertical pair is swapped. Null and missing numbers read as
    // kPDViewDestUnchanged, and a missing type as /FitR.
    for (const auto& expected : cases) {
        load(fileWith({"[3 0 R " + std::string(expected.view) + "]"}));
        int32_t number = -1;
        KSAtom fitType = 0;
        FixedRect rect{};
        Fixed zoom = 0;
        PDViewDestGetAttr(object(5), &number, &fitType, &rect, &zoom);
        EXPECT_THAT(std::tuple(number, fitType, zoom), FieldsAre(0, expected.fitType, expected.zoom)) << expected.view;
        EXPECT_TRUE(FixedRectEqual(&rect, &expected.rect)) << expected.view;
    }
}

TEST_F(DestinationTest, NamesAreResolvedAndPagesChecked) {
    // A gives its page by number, and B holds its destination in a dictionary under /D. C names a
    // page the file doesn't have and yields -1, while E, with a name in place of a page, raises.
    // An unknown name resolves to null.
    load(fileWith({}, "", "/Dests << /A [0 /Fit] /B << /D [3 0 R /Fit] >> /C [1 /Fit] /E [/Page /Fit] >>"));
    const auto named = [&](KSAtom name) { return PDViewDestResolve(directName(name), doc); };
    EXPECT_EQ(PDViewDestGetPageNumber(PDViewDestFromOvoObj(named("A"_atom)), doc), 0);
    EXPECT_EQ(PDViewDestGetPageNumber(PDViewDestFromOvoObj(named("B"_atom)), doc), 0);
    EXPECT_EQ(PDViewDestGetPageNumber(named("C"_atom), doc), -1);
    EXPECT_RAISES(DocError::BadAction, PDViewDestFromOvoObj(named("E"_atom)));
    EXPECT_TRUE(isNull(named("F"_atom)));
}

TEST_F(TransitionTest, DefaultsAreLeftOut) {
    load(fileWith({}));
    const auto valuesOf = [](PDTrans trans) {
        return std::tuple(PDTransGetSubtype(trans), PDTransGetDuration(trans), PDTransGetDirection(trans),
                          PDTransGetDimension(trans), PDTransGetMotion(trans));
    };
    const KSAtom split = intern("Split"), unknown = "Unknown"_atom;
    // A duration or direction of 0 and the atom Unknown count as not given, so /S is the one pair
    // stored. Read back, the missing duration is 0x18000, which is 1.5 in 16.16 fixed point.
    const PDTrans plain = PDTransNew(doc, split, 0, 0, unknown, unknown);
    EXPECT_EQ(pairCount(plain), 1);
    EXPECT_THAT(valuesOf(plain), FieldsAre(split, 0x18000, 0, unknown, unknown));
    EXPECT_THAT(valuesOf(directInteger(1)), FieldsAre(unknown, 0x18000, 0, unknown, unknown));
    EXPECT_THAT(valuesOf(PDTransNew(doc, split, 7, 8, "H"_atom, "O"_atom)), FieldsAre(split, 7, 8, "H"_atom, "O"_atom));
}

TEST_F(TransitionTest, APageIsChangedOnlyToSomethingNew) {
    load(fileWith({}, "/Trans << /Di 90 >> /Dur 5 /Hid true /A << /S /Box >>"));
    // The page's /Trans has no /S and so reads as null, though it is present. Setting null is
    // therefore no change.
    PDPageSetTransition(page, PDTransNull());
    PDPageSetDuration(page, 5 * kFixedOne);
    PDPageSetHidden(page, true);
    EXPECT_FALSE(isDirty());
    // The value is compared as it stands: 2 differs from the stored true, yet both mean hidden.
    PDPageSetHidden(page, 2);
    EXPECT_TRUE(isDirty() && PDPageGetHidden(page));
    EXPECT_TRUE(PDPageHasTransition(page));
    EXPECT_TRUE(isNull(PDPageGetTransition(page)));

    const PDTrans wipe = PDTransNew(doc, intern("Wipe"), 0, 0, "H"_atom, "I"_atom);
    PDPageSetTransition(page, wipe);
    PDPageSetDuration(page, kFixedOne);
    // The dictionary under /A is already held by the page and can't be stored in a second place.
    // The refusal leaves the earlier transition as it was. The copy made below has no holder and
    // is accepted.
    EXPECT_RAISES(ObjectError::BadContainer, PDPageSetTransition(page, OvoDictGet(object(3), "A"_atom)));
    EXPECT_TRUE(PDTransEqual(PDPageGetTransition(page), wipe));
    EXPECT_EQ(PDPageGetDuration(page), kFixedOne);

    const OvoObj direct = OvoObjCopyMe(OvoDictGet(object(3), "A"_atom), PDDocGetOvoDoc(doc));
    PDPageSetTransition(page, direct);
    EXPECT_EQ(PDTransGetSubtype(PDPageGetTransition(page)), intern("Box"));

    // An object that is no transition, a duration of 0 and a false flag are stored by removing
    // their keys.
    PDPageSetTransition(page, directInteger(1));
    PDPageSetDuration(page, 0);
    PDPageSetHidden(page, false);
    for (const char* key : {"Trans", "Dur", "Hid"}) EXPECT_FALSE(OvoDictKnown(object(3), intern(key))) << key;
}

}  // namespace
}  // namespace vern::test
