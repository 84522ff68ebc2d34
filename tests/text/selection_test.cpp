/*
 * Checks text selections: how they are made, and which ranges, text, boxes and hilite lists come
 * back from them. Pages are shown through the fixture, selections are built by area, offset, word
 * or range, and the results are compared with strings. The fixture's doc and page are shared
 * state: selecting by area reads doc, but by offset or word reads page, which therefore has to be
 * the page that is meant. The last test draws a page and finds the highlighted word by its red
 * pixels.
 */
#include "content/page_content.h"
#include "support/geometry/geometry.h"
#include "tests/content/drawn_page.h"
#include "tests/text/selection_fixture.h"

namespace vern::test {
namespace {

// Words at the offsets 0, 4, 8; 13, 18, 23.
constexpr const char* kTwoLines = "(one two three) Tj 0 -20 Td (four five six) Tj";

FixedRect rect(int left, int top, int right, int bottom) {
    return {intToFixed(left), intToFixed(top), intToFixed(right), intToFixed(bottom)};
}

class Selections : public SelectionFixture {
protected:
    Selection within(const FixedRect& area, int32_t pageNumber = 0) const {
        return Selection(PDDocCreateTextSelect(doc, pageNumber, &area));
    }
    Selection atOffsets(const std::vector<PDHiliteEntry>& entries) const {
        return Selection(PDTextSelectCreatePageHilite(page, entries.data(), int32_t(entries.size())));
    }
    Selection atWords(const std::vector<PDHiliteEntry>& entries) const {
        return Selection(PDTextSelectCreateWordHilite(page, entries.data(), int32_t(entries.size())));
    }

    static Rect16 boundsOf(const Selection& selection) {
        FixedRect box;
        PDTextSelectGetBoundingRect(selection.get(), &box);
        return {int16_t(fixedRound(box.left)), int16_t(fixedRound(box.bottom)), int16_t(fixedRound(box.right)),
                int16_t(fixedRound(box.top))};
    }
};

TEST_F(Selections, AreTheSameHoweverTheyAreMade) {
    show({kTwoLines});
    // At six points a character, "two" spans 124 to 142, so the area from 135 on touches it but
    // not "one", which ends at 118. In {4, 0} the length 0 takes the rest of the word, and in {2,
    // 0} the count 0 takes one word; {4, 9} stops at the last word and {6, 1} adds nothing.
    for (const Selection& selection :
         {within(rect(135, 705, 200, 682)), select({{1, 3}, {4, 6}}), atOffsets({{4, 0}, {8, 5}, {18, 8}}),
          atWords({{1, 1}, {2, 0}, {4, 9}, {6, 1}})}) {
        EXPECT_EQ(rangesOf(selection.get()), "1-3 4-6");
        EXPECT_EQ(textOf(selection), "two three\r\nfive six");
        EXPECT_EQ(boundsOf(selection).left, 124);
        EXPECT_EQ(boundsOf(selection).right, 178);
    }
}

TEST_F(Selections, TouchRotatedWordsByTheirQuadsAndMirroredOnesByTheirExtent) {
    show({".6 .8 -.8 .6 100 100 Tm (ascending) Tj -1 0 0 1 400 300 Tm (mirror) Tj"});
    // The first area lies on the slanted word. The second is at least 16 points to the side of its
    // baseline, yet within the upright box round it, so testing that box alone would select the
    // word.
    EXPECT_EQ(textOf(within(rect(110, 125, 116, 120))), "ascending");
    EXPECT_FALSE(within(rect(125, 106, 131, 101)));

    const Selection mirrored = within(rect(380, 305, 382, 302));
    EXPECT_EQ(textOf(mirrored), "mirror");
    EXPECT_EQ(boundsOf(mirrored).left, 364);
    EXPECT_EQ(boundsOf(mirrored).right, 400);
}

TEST_F(Selections, MapCharacterOffsetsToPartsOfWords) {
    show({kTwoLines});
    // Ranges read as word.character, the end exclusive. {5, 5} covers the offsets 5 to 9, from
    // character 1 of word 1 up to character 2 of word 2. Entries that touch are joined. A start on
    // the blank before a word becomes its character -1, but a blank alone, as {3, 1}, selects
    // nothing.
    const std::pair<std::vector<PDHiliteEntry>, const char*> cases[] = {
        {{{9, 0}}, "2.1-3"},
        {{{5, 5}}, "1.1-2.2"},
        {{{0, 2}, {2, 4}}, "0-1.2"},
        {{{0, 1}, {2, 1}}, "0-0.1 0.2-1"},
        {{{3, 3}}, "1.-1-1.2"},
        {{{24, 65535}}, "5.1-6"},
        {{{3, 1}}, ""},
        {{{26, 65535}}, ""},
    };
    for (const auto& [entries, expected] : cases) EXPECT_EQ(rangesOf(atOffsets(entries).get()), expected);
}

TEST_F(Selections, SeparateWordsAsThePageDoes) {
    // A "|" follows each piece of text, and the range {0, 1} adds none, since the first range has
    // that word already. A move 9 points down gives a blank, 20 points down a line break, and a
    // change of font splits a word into pieces.
    const std::pair<const char*, const char*> cases[] = {
        {"(a,b c) Tj", "a,|b |c|"},
        {"(tight) Tj 0 -9 Td (lines) Tj", "tight |lines|"},
        {"(column) Tj 200 50 Td (next) Tj", "column |next|"},
        {"(sty) Tj /F2 10 Tf (led) Tj 0 -20 Td (end) Tj", "sty|led\r\n|end|"},
    };
    for (const auto& [content, expected] : cases) {
        show({content});
        EXPECT_EQ(textOf(select({{0, 99}, {0, 1}}), "|"), expected);
    }
}

TEST_F(Selections, ClampRangesThatLeaveThePage) {
    show({kTwoLines, ""});
    const Selection selection = select({{INT32_MIN, 1}, {5, INT32_MAX, 0, 1}, {900, 901}, {4, -7}, {0, 1, 0, 1}});
    int32_t count = 0;
    uint8_t* hits = PDTextSelectHitListCreate(selection.get(), &count);
    // Word 0 counts for both ranges that hold it whole, and word 5 once, which makes 3.
    EXPECT_THAT(std::vector(hits, hits + 6), testing::ElementsAre(1, 1, 0, 0, 0, 1));
    EXPECT_EQ(count, 3);  // the word that {0, 1, 0, 1} has in part is marked, not counted
    PDTextSelectHitListDestroy(hits);
    const Selection partOfOne = select({{0, 0, 0, 3}});
    hits = PDTextSelectHitListCreate(partOfOne.get(), &count);
    EXPECT_EQ(std::pair(hits[0], count), std::pair(uint8_t(1), 0));
    PDTextSelectHitListDestroy(hits);
    EXPECT_EQ(rangesOf(selection.get()), "-2147483648-1 5-6.1 900-6 4--7 0-1.1");

    PDHiliteEntry entries[4];
    // The result is the number of entries there are, even when the room given, here 3, is less.
    EXPECT_EQ(PDTextSelectGetHiliteList(selection.get(), entries, 3), 5);
    EXPECT_EQ(textOf(atOffsets({entries, entries + 3})), "one six");

    PDTextSelectRange range;
    EXPECT_RAISES(GeneralError::BadArgument, PDTextSelectGetRange(selection.get(), 5, &range));
    EXPECT_RAISES(GeneralError::BadArgument, within(kUniversalRect, 2));

    page = PDDocAcquirePage(doc, 1);
    // On a page without words these three ways give a null selection, while ranges still give one,
    // with no entries and no text.
    EXPECT_FALSE(within(kUniversalRect, 1) || atOffsets({{0, 9}}) || atWords({{0, 9}}));
    const Selection blank = select({{0, 3}}, 1);
    EXPECT_EQ(PDTextSelectGetHiliteList(blank.get(), entries, 4), 0);
    EXPECT_EQ(textOf(blank), "");
}

TEST_F(Selections, ExtendPageByPage) {
    show({kTwoLines, kTwoLines, kTwoLines});
    const Selection selection = select({{0, 1}});
    Selection other = select({{5, 6}});
    // Asking for the boxes before the selections grow means that a box kept from here would fail
    // the last check, with 118 for 178.
    EXPECT_LT(boundsOf(selection).right, boundsOf(other).left);
    // The selection passed in is released, so the caller no longer owns it. Records of the same
    // page merge, and a new page goes to the end: hence the order 0, 2, 1.
    PDTextSelectExtend(selection.get(), select({{1, 2}}, 2).release());
    PDTextSelectExtend(other.get(), select({{2, 3}}, 1).release());
    PDTextSelectExtend(other.get(), select({{3, 4}}, 2).release());
    PDTextSelectExtend(selection.get(), other.release());
    PDTextSelectExtend(selection.get(), PDTextSelectGetNext(selection.get()));

    std::string chain;
    for (PDTextSelect record = selection.get(); record; record = PDTextSelectGetNext(record))
        chain += std::to_string(PDTextSelectGetPage(record)) + ": " + rangesOf(record) + "; ";
    EXPECT_EQ(chain, "0: 0-1 5-6; 2: 1-2 3-4; 1: 2-3; ");
    EXPECT_EQ(boundsOf(selection).right, 178);
}

TEST_F(Selections, LetGoOfTheWordsHoweverAWalkEnds) {
    show({kTwoLines});
    const Selection selection = select({{0, 6}});
    int calls = 0;
    const auto stopAtTwo = [](void* count, int32_t, const FixedQuad*) -> KSBool {
        return ++*static_cast<int*>(count) < 2;
    };
    PDTextSelectEnumQuads(selection.get(), stopAtTwo, &calls);
    EXPECT_EQ(calls, 2);

    const auto fail = [](void*, int32_t, const FixedQuad*) -> KSBool { KSRaise(kGeneralErrorNoMemory); };
    EXPECT_RAISES(GeneralError::NoMemory, PDTextSelectEnumQuads(selection.get(), fail, nullptr));
    // This release has to raise: it would succeed if the early stop or the raised error had left a
    // hold on the word list.
    EXPECT_RAISES(GeneralError::ReleasedTooOften, PDWordFinderReleaseWordList(PDDocGetWordFinder(doc, 0)));
}

class HighlightedWords : public PageTest {};

TEST_F(HighlightedWords, ComeBackFromAnAnnotationAndAreDrawnInItsColor) {
    // Seven words: the kerning of 9 keeps "two" whole, the gap of 600 starts a new word, and the
    // comma parts "ten," from "xi".
    const PDPage page =
        openPage("BT /F 10 Tf 15 TL 5 80 Td [(one t) 9 (wo) -600 (ten,xi)] TJ ( four six ) ' ( ) ' (end) ' ET",
                 "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>",
                 "/Annots [7 << /Subtype /Text /Rect [0 0 1 1] /H /T /C [1 0 0] >>]");
    EXPECT_TRUE(PDPageHasTextAnnot(page));
    const PDAnnot annot = PDPageGetAnnot(page, 1);

    for (int32_t word = 0; word < 7; ++word) {
        const PDTextSelectRange range{word, word + 1, 0, 0};
        const Selection stored(PDTextSelectCreateRanges(page, &range, 1));
        PDAnnotSetTextSelect(annot, stored.get());
        const Selection restored(PDAnnotGetTextSelect(annot, page));
        EXPECT_EQ(rangesOf(restored.get()), rangesOf(stored.get()));

        const Sheet sheet;
        sheet.drawSlice(content::holdContent(page).get(), 0);
        FixedRect red = kEmptyRect, box;
        for (int y = 0; y < Sheet::kSize; ++y) {
            for (int x = 0; x < Sheet::kSize; ++x) {
                const uint32_t pixel = sheet.at(x, y);
                if (pixel >> 16 > (pixel & 0xFF)) red = united(red, FixedPoint{intToFixed(x), intToFixed(y)});
            }
        }
        // A neighbouring character is 6 points away.
        PDTextSelectGetBoundingRect(restored.get(), &box);
        EXPECT_NEAR(fixedToDouble(red.left), fixedToDouble(box.left), 3) << word;
        // A pixel is known by its left edge, so the last one within the box is at right - 1.
        EXPECT_NEAR(fixedToDouble(red.right), fixedToDouble(box.right) - 1, 3) << word;
    }
}

}  // namespace
}  // namespace vern::test
