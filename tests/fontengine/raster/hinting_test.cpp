/*
 * Checks what stem hints, alignment zones and flex do to a glyph, by drawing it at chosen sizes
 * and measuring the pixels or the outline. Small fonts are written as charstring text: vstems
 * gives the hints, bars the shapes they describe, and fontWith wraps both into a glyph named g and
 * loads the font. SizedFont then renders it, and stretchesOf turns a bitmap row into lengths of
 * ink and white in turn, ink first. Other tests read URW fonts and look for equal stems and common
 * heights.
 */
#include <gmock/gmock.h>

#include <set>

#include "tests/fontengine/raster/sized_font.h"

namespace vern::fontengine {
namespace {

using test::FontSource;
using testing::Each;

// The place in this list is the number that programs call: 1 starts a flex, 2 records a point of
// it, 0 ends it, and 3 just returns, for use in hint replacement. Another order would break the
// programs below.
const std::vector<std::string> kStandardSubrs = {"3 0 callothersubr pop pop setcurrentpoint return",
                                                 "0 1 callothersubr return", "0 2 callothersubr return", "return"};

LoadedFont fontWith(const std::string& program, const std::string& privateEntries = "",
                    const std::vector<std::string>& moreSubrs = {}) {
    FontSource source{.privateEntries = privateEntries, .subrs = kStandardSubrs};
    // Extra subroutines follow the four standard ones, so the first of them is number 4.
    source.subrs.insert(source.subrs.end(), moreSubrs.begin(), moreSubrs.end());
    source.glyphs.push_back({"g", "0 1000 hsbw " + program + " endchar"});
    return test::loadFont(source.assemble());
}

// Upright bars of one width, and the hints for them.
std::string bars(const std::vector<int>& positions, int width) {
    std::string text;
    for (int x : positions) text += rectangle(x, 0, width, 700);
    return text;
}

std::string vstems(const std::vector<int>& positions, int width) {
    std::string text;
    for (int x : positions) text += std::to_string(x) + ' ' + std::to_string(width) + " vstem ";
    return text;
}

// At how many sizes the white spaces between the bars differ.
int unevenSizes(const LoadedFont& font, size_t barCount) {
    int uneven = 0;
    for (int size = 24; size <= 72; ++size) {
        // With n bars the row must hold n stretches of ink and n - 1 of white: 4 bars give 7.
        const std::vector<int> row = stretchesOf(SizedFont(font, upright(size)).bitmap("g"), 2);
        EXPECT_EQ(row.size(), 2 * barCount - 1) << size;
        std::set<int> stems, counters;
        // Even places hold ink and odd ones white. A set keeps one copy of each width, so a second
        // member means that two widths differ.
        for (size_t i = 0; i < row.size(); ++i) (i % 2 ? counters : stems).insert(row[i]);
        EXPECT_EQ(stems.size(), 1u) << size;
        uneven += counters.size() > 1;
    }
    return uneven;
}

TEST(Hinting, GivesRealLettersEqualStemsAndCommonHeights) {
    for (const char* name : {"NimbusSans-Regular", "NimbusRoman-Regular", "NimbusSans-Bold"}) {
        const LoadedFont font = test::loadFont(test::readUrwFont(name));
        for (int size = 9; size <= 72; ++size) {
            SCOPED_TRACE(std::string(name) + ' ' + std::to_string(size));
            SizedFont sized(font, upright(size));
            // These letters stand flat on the baseline, so their lowest row must be row 0 at every
            // size; round letters, which overshoot it, are not in the list.
            for (const char* letter : {"H", "E", "L", "T", "h", "l", "m", "n", "r", "x", "z"})
                EXPECT_EQ(sized.bitmap(letter).box.yMin, 0) << letter;
            const int32_t xHeight = sized.bitmap("x").box.yLimit, capHeight = sized.bitmap("H").box.yLimit;
            for (const char* letter : {"v", "w", "y", "z"})
                EXPECT_EQ(sized.bitmap(letter).box.yLimit, xHeight) << letter;
            for (const char* letter : {"E", "F", "T"}) EXPECT_EQ(sized.bitmap(letter).box.yLimit, capHeight) << letter;

            std::vector<int> stems;
            for (const char* letter : {"h", "l", "m", "n"}) {
                // At two fifths of the x-height h, l, m and n have nothing but upright stems, so
                // the even stretches are stem widths.
                const std::vector<int> row = stretchesOf(sized.bitmap(letter), xHeight * 2 / 5);
                for (size_t i = 0; i < row.size(); i += 2) stems.push_back(row[i]);
            }
            EXPECT_THAT(stems, Each(stems.front()));
        }
    }
}

// Above 400 pixels renderGlyph refuses the size, so the hinted outline is scanned straight into
// runs. A row a fifth of the em above the baseline crosses the three stems of m.
TEST(Hinting, ReachesGlyphsTooLargeForBitmaps) {
    const LoadedFont font = test::loadFont(test::readUrwFont("NimbusRoman-Regular"));
    for (int size = 401; size < 900; size += 21) {
        SizedFont sized(font, upright(size));
        RunArray runs;
        ASSERT_EQ(sized.scaler.scanOutline(sized.glyph("m"), sized.metrics, runs), Result::Ok);
        std::vector<int> stems;
        for (const fontengine::Run& run : runs.row(size / 5)) stems.push_back(run.limit - run.start);
        EXPECT_EQ(stems, std::vector(3, stems.front())) << size;
    }
}

// The font's own zone starts at 500 units and the family's at 540. At 20 pixels these are 10 and
// 10.8, less than a pixel apart, so the family's counts and rounds to 11. At 40 they are 20 and
// 21.6, too far apart, and the font keeps its own 20.
TEST(Hinting, FollowsTheFamilyWithinAPixel) {
    const LoadedFont font = fontWith("0 60 hstem 440 60 hstem" + rectangle(0, 0, 100, 500),
                                     "/BlueValues [0 0 500 500] def /FamilyBlues [0 0 540 540] def");
    EXPECT_EQ(SizedFont(font, upright(20)).bitmap("g").box.yLimit, 11);
    EXPECT_EQ(SizedFont(font, upright(40)).bitmap("g").box.yLimit, 20);
}

// A BlueScale of 0.039625 pixels to the unit means 39.6 pixels to an em of 1000. Below that, at
// 38, the foot at -14 units lies at -0.53 but must be held at 0. At 44 it lies at -0.62 and gets a
// row of its own below the baseline.
TEST(Hinting, ShowsOvershootFromTheSizeThatBlueScaleNames) {
    const LoadedFont font = fontWith("-14 60 hstem 450 64 hstem" + rectangle(0, -14, 100, 528),
                                     "/BlueValues [-14 0 500 514] def /BlueScale 0.039625 def");
    const auto rows = [&](int size) {
        const PixelBox box = SizedFont(font, upright(size)).bitmap("g").box;
        return std::pair(box.yMin, box.yLimit);
    };
    EXPECT_EQ(rows(38), std::pair(0, 20));
    EXPECT_EQ(rows(44), std::pair(-1, 23));
}

// At 30 pixels the stems are 2.28 and 2.64 wide and round to 2 and 3 by themselves. A standard
// width of 76 pulls both to 2, and one of 84, which is 2.52, pulls both to 3. At 120 pixels they
// are 9.12 and 10.56, more than a pixel apart, so each keeps its own width.
TEST(Hinting, SnapsWidthsNearTheStandardOne) {
    const std::string glyph = "100 76 vstem 400 88 vstem" + bars({100}, 76) + bars({400}, 88);
    const auto widths = [&](const std::string& privateEntries, int size) {
        const std::vector<int> row =
            stretchesOf(SizedFont(fontWith(glyph, privateEntries), upright(size)).bitmap("g"), 2);
        return std::pair(row.front(), row.back());
    };
    EXPECT_EQ(widths("", 30), std::pair(2, 3));
    EXPECT_EQ(widths("/StdVW [76] def", 30), std::pair(2, 2));
    EXPECT_EQ(widths("/StdVW [84] def", 30), std::pair(3, 3));
    EXPECT_EQ(widths("/StdVW [76] def /StemSnapV [76 88] def", 30), std::pair(2, 2));
    EXPECT_EQ(widths("/StdVW [76] def /StemSnapV [76 88] def", 120), std::pair(9, 11));
}

TEST(Hinting, KeepsCountersEvenWhenAsked) {
    const std::vector<int> three = {50, 285, 520}, four = {50, 285, 520, 755};
    const std::string plain = vstems(four, 70) + bars(four, 70);
    // One group of vertical stems, split over two calls. Each stem is given from the end of the
    // one before: 50 70 ends at 120, 165 70 covers 285 to 355, and 165 70 covers 520 to 590. The
    // last goes backwards, and its negative width ends the group: 590 + 235 = 825, less 70 is 755.
    const std::string group = "0 1 50 70 165 70 6 12 callothersubr 165 70 235 -70 4 13 callothersubr ";
    const std::string ideographic = "/LanguageGroup 1 def";

    const int unaided = unevenSizes(fontWith(plain), 4);
    // Shows that the bars do come out uneven without help, at more than 20 of the 49 sizes;
    // otherwise the zeros below would prove nothing.
    EXPECT_GT(unaided, 20);
    EXPECT_EQ(unevenSizes(fontWith("50 70 285 70 520 70 vstem3" + bars(three, 70)), 3), 0);
    EXPECT_EQ(unevenSizes(fontWith(plain, ideographic), 4), 0);
    EXPECT_EQ(unevenSizes(fontWith("0 6 callothersubr " + plain), 4), 0);
    EXPECT_EQ(unevenSizes(fontWith(group + plain, ideographic), 4), 0);

    // Without the language group counter control means nothing; with a bad group the glyph is still drawn.
    EXPECT_EQ(unevenSizes(fontWith(group + plain), 4), unaided);
    // Here 4 is the operand count. The first group has a stem of width 0, the second announces
    // nine groups and gives one, and the third never ends with a negative width. The count must
    // return to the unaided one, although the language group without any group data gives 0.
    for (const std::string bad : {"0 1 50 0 4", "0 9 50 -70 4", "0 1 50 70 4"})
        EXPECT_EQ(unevenSizes(fontWith(bad + " 13 callothersubr " + plain, ideographic), 4), unaided) << bad;
}

// At 1.2 pixels a centred stem touches three; in a long chain it gives up the one that it can do without.
TEST(Hinting, TrimsStrokedStemsOfALongChain) {
    // Returns the fraction of the first x coordinate: in "M 1.9 0" places 3 and 4 hold ".9". This
    // works while the whole part is a single digit.
    const auto firstEdgeFraction = [](const std::vector<int>& positions) {
        FontSource source{.fontEntries = "/PaintType 2 def", .privateEntries = "/LanguageGroup 1 def"};
        source.glyphs.push_back({"g", "0 1000 hsbw " + vstems(positions, 60) + bars(positions, 60) + "endchar"});
        return SizedFont(test::loadFont(source.assemble()), upright(20)).outline("g", Hinting::On).substr(3, 2);
    };
    // The first stem is centred on 125 units, or 2.5 pixels, so it runs from 1.9 to 3.1 and
    // touches three pixels. A left edge at .4 puts the right one at .6 of the next pixel, which
    // makes two.
    EXPECT_EQ(firstEdgeFraction({95, 345, 595}), ".9");
    EXPECT_EQ(firstEdgeFraction({95, 345, 595, 845}), ".4");
}

TEST(Hinting, ReplacesHintsInMidGlyph) {
    const std::string first = "110 70 vstem" + rectangle(110, 0, 70, 100), second = rectangle(140, 200, 110, 100);
    const auto picture = [&](const std::string& between) {
        return pictureOf(
            SizedFont(fontWith(first + between + second, "", {"140 110 vstem return"}), upright(20)).bitmap("g"));
    };
    // Without replacement the hint for 110 still governs the second bar, which then starts in the
    // same column as the first. Subroutine 4 puts a hint at 140 in its place; that is 2.8 pixels
    // against 2.2, so the second bar starts a column further right.
    EXPECT_EQ(picture(""), "##/##/../../#./#.");
    EXPECT_EQ(picture("4 1 3 callothersubr pop callsubr"), ".##/.##/.../.../#../#..");
}

// At 10 pixels the stems run from 1.1 to 1.8 and from 2.1 to 2.8. Each needs a whole pixel, and
// the 0.3 between them must still show as a white one.
TEST(Hinting, MovesCrowdedStemsApart) {
    const std::vector<int> positions = {110, 210};
    const LoadedFont font = fontWith(vstems(positions, 70) + bars(positions, 70));
    EXPECT_EQ(stretchesOf(SizedFont(font, upright(10)).bitmap("g"), 2), std::vector({1, 1, 1}));
}

// The first move goes to the reference point and the second comes back from it: 200 - 150 gives
// the control point at 50. The curve is 16 units deep and the limit is 50 hundredths of a pixel.
// At 20 pixels the depth is 0.32, so hinting makes a straight line; at 40 it is 0.64 and rounds to
// a full pixel.
TEST(Hinting, FlattensShallowFlexAndRoundsDeepFlex) {
    std::string flex = "1 callsubr ";
    for (const char* move : {"200 0", "-150 0", "100 16", "50 0", "50 0", "100 -16", "50 0"})
        flex += std::string(move) + " rmoveto 2 callsubr ";
    const LoadedFont font = fontWith(flex + "50 400 0 0 callsubr 500 vlineto");

    EXPECT_EQ(SizedFont(font, upright(20)).outline("g"), "M 0 0 C 1 0 3 0.32 4 0.32 C 5 0.32 7 0 8 0 L 8 10 Z");
    EXPECT_EQ(SizedFont(font, upright(20)).outline("g", Hinting::On), "M 0 0 L 8 0 L 8 10 Z");
    EXPECT_EQ(SizedFont(font, upright(40)).outline("g", Hinting::On), "M 0 0 C 2 0 6 1 8 1 C 10 1 14 0 16 0 L 16 20 Z");
}

TEST(Hinting, CopesWithTooManyStemsAndFarPoints) {
    const auto outlineWithStems = [](int count, const std::string& privateEntries) {
        std::vector<int> positions;
        for (int i = 0; i < count; ++i) positions.push_back(200 * i);
        std::string hints;
        // With private entries, each stem is followed by a hint replacement through subroutine 3,
        // so the stems do not pile up in one set of hints.
        for (int x : positions)
            hints += vstems({x}, 100) + (privateEntries.empty() ? "" : "3 1 3 callothersubr pop callsubr ");
        return SizedFont(fontWith(hints + "-9000 hlineto 30000 hlineto", privateEntries), upright(500))
            .outline("g", Hinting::On);
    };
    // 62 stems in one set are accepted and 63 are refused, but 140 pass when they are replaced one
    // by one. The points lie far outside the stems and must still scale exactly: -9000 halves to
    // -4500, and -9000 + 30000 = 21000 to 10500.
    EXPECT_EQ(outlineWithStems(62, ""), "M 0 0 L -4500 0 L 10500 0 Z");
    EXPECT_EQ(outlineWithStems(63, ""), "error -1");
    EXPECT_EQ(outlineWithStems(140, "/LanguageGroup 1 def"), "M 0 0 L -4500 0 L 10500 0 Z");
}

}  // namespace
}  // namespace vern::fontengine
