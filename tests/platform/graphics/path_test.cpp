/*
 * Strokes, fills and clips paths, mostly by running short programs on a Sheet and comparing its
 * pixels with Ghostscript's or its ink with an area worked out by hand. Ink counts a black pixel
 * as 1, so a default sheet painted all over holds 100 * 100. Two tests call Stroker directly to
 * bound the number of vertices it makes for a given view. The clip tests ask which device
 * rectangles are visible and read the allocator's byte count to see what a clip costs.
 */
#include <malloc.h>

#include "platform/graphics/path/stroker.h"
#include "tests/platform/graphics/sheet.h"

namespace vern::test {
namespace {

using namespace graphics;

// The outline crosses itself, so the nonzero rule of f fills the middle and the even-odd rule of
// f* leaves it open.
const std::string kStar = "n 50 5 m 77 90 l 5 37 l 95 37 l 23 90 l h ";
const std::string kDisc =
    "n 90 50 m 90 72 72 90 50 90 c 28 90 10 72 10 50 c 10 28 28 10 50 10 c 72 10 90 28 90 50 c h ";
// The closing translation moves the next copy 32 units on, so three of them stack within the
// sheet's 100.
const std::string kZigzag = "n 8 24 m 20 8 l 32 24 l 60 16 l 40 8 l S 0 32 translate ";

TEST(PathMarks, AgreeWithGhostscript) {
    const struct {
        const char* name;
        std::string program;
    } cases[] = {
        {"rules", "q .5 .5 scale " + kStar + "f 100 0 translate " + kStar +
                      "1 0 0 rg f* Q 0 .4 1 rg n 10.3 60.6 30 30 re 20 80 10 -10 re f" +
                      " n 50 90 m 120 20 20 20 95 95 c f n -500 52 m 700 40 l 300 60 l f"},
        {"caps and joins", "7 w " + kZigzag + "1 J 1 j " + kZigzag + "2 J 2 j " + kZigzag},
        {"mitre limit", "6 w 3 M " + kZigzag + "1.2 M " + kZigzag + "n 10 6 30 20 re S 1 J n 80 15 m 80 15 l S"},
        {"curves",
         "9 w " + kDisc + "S 3 w 0 .5 0 rg n 25 60 m 90 20 10 20 75 60 c S 12 w n 40 75 m 40 62 60 62 60 75 c S"},
        {"curves from the current point",
         "n 5 95 m 5 40 60 90 v 95 60 95 5 v 60 60 l h f 1 0 0 rg 4 w n 10 10 m 90 10 50 50 v S"},
        {"dashes", "4 w 9 5 2 d " + kDisc +
                       "S 1 J 0 8 0 d n 25 50 m 76 50 l S 2 J 3 9 0 d n 30 30 m 50 40 l 70 25 l S" +
                       " 0 J 6 3 1 d n -3000 65 m 3000 65 l S"},
        {"oval pen", "50 50 translate 25 rotate 1 .3 scale -50 -50 translate 12 w " + kDisc +
                         "S 1 J 5 15 0 d 8 w n 50 -70 m 50 173 l S"},
        {"clips", "q " + kDisc + "W .8 g n 0 0 100 100 re f q " + kStar +
                      "W* n 0 0 60 100 re W 0 0 1 rg n 0 0 100 100 re f Q" +
                      " 1 0 0 rg 5 w n 0 70 m 100 80 l S Q n 0 0 m 20 0 l 0 20 l f"},
    };
    for (const auto& [name, program] : cases) EXPECT_TRUE(matchesGhostscript(Sheet().run(program), program)) << name;
}

TEST(PathMarks, ThinMarksStayVisibleAndEmptyOnesDoNot) {
    const struct {
        const char* program;
        double ink;
    } cases[] = {
        {"0 w 10 10.5 m 60 10.5 l S", 50}, {".001 w 10 10 m 60 10 l S", 25},
        {"10 10 50 0 re f", 25},           {"10 w 1 J 50 50 m S", 0},
        {"10 w 50 50 m 50 50 l S", 0},     {"10 w 1 J 50 50 m h S", 78},
        {"10 10 m 60 60 l f", 0},          {"9 9 0 0 re f", 0},
        {"n W 0 0 100 100 re f", 0},       {"0 0 0 d 10 10 m 60 10 l S", 50},
    };
    // The tolerance is 2 percent, so marks expected to leave no ink must leave exactly none. The
    // closed single point with round caps is a disc 10 wide, 25 * pi or about 78.5; without the h
    // it draws nothing.
    for (const auto& [program, ink] : cases) EXPECT_NEAR(Sheet().run(program).ink(), ink, ink / 50) << program;
}

TEST(PathMarks, ADashedCurveIsTheSameThroughAnyClip) {
    const std::string dashes = "3 w 7 4 0 d " + kDisc + "S";
    const Bytes8 clipped = Sheet().run("0 0 50 50 re W " + dashes).pixels();
    // White rectangles hide the three quadrants that the clip excludes above. The dashes in the
    // fourth agree only if the pattern keeps its phase along the parts of the curve that are
    // clipped away.
    const Bytes8 covered = Sheet().run(dashes + " 1 g n 50 0 50 100 re 0 50 50 50 re f").pixels();
    for (size_t i = 0; i < clipped.size(); ++i) ASSERT_NEAR(clipped[i], covered[i], 2) << i;
}

TEST(PathMarks, HostileNumbersCostLittle) {
    // Each use scales by 9e8. Five in a row make about 5.9e44, beyond the largest float.
    const std::string huge = "30000 30000 scale 30000 30000 scale ";
    const std::string wild = "n -30000 -30000 m 30000 -30000 -30000 30000 30000 30000 c 0 0 l 1 -30000 l h S f* ";
    for (const std::string& program : {
             "1 J 1 j .0001 .0001 0 d " + wild,
             "30000 w 1 J 1 j 0 .01 0 d 30000 M " + wild,
             huge + "1 1 0 d " + wild + "W " + wild,
             huge + huge + huge + huge + huge + "1 J 33 rotate " + wild,
             "0 0 scale 2 2 0 d " + wild,
             "1 0 scale 1 j 9 w 2 2 0 d " + wild,
         }) {
        Sheet sheet;
        EXPECT_EQ(GFGetPortError(sheet.run(program).port()), 0);
    }
    std::string scribble = "30000 w 1 j 0 0 m ";
    for (int i = 0; i < 500; ++i) scribble += "9000 0 0 9000 -9000 -9000 c 0 9000 9000 0 0 0 c ";
    // A pen 30000 wide covers the whole sheet wherever the curves run, so overlapping pieces of
    // the stroke must neither leave holes nor cancel out.
    EXPECT_EQ(Sheet().run(scribble + "S").ink(), 100 * 100);
    EXPECT_EQ(Sheet().run(huge + "-1 -1 m 1 -1 l 0 1 l f").ink(), 100 * 100);
    // Half of a 32767 by 2 rectangle is 32767 pixels.
    EXPECT_NEAR(Sheet(32767, 2).run("0 0 m 32767 2 l 0 2 l f").ink(), 32767, 200);
}

// Five thousand dashes to the pixel: as many as fit the limit of a whole stroke, were it not for the view.
TEST(PathMarks, DashesTooFineToSeeAreAFaintLineThatCostsLittle) {
    Path path;
    path.moveTo({-5000, 5.5});
    path.lineTo({5000, 5.5});
    const Fixed lengths[] = {fixed(.1), fixed(.1)};
    for (const LineCap cap : {LineCap::Butt, LineCap::Round}) {
        Stroker stroker;
        // The matrix scales the pen to 1000 * .001 = 1 and a dash with its gap to .2 * .001 =
        // .0002. Butt dashes then amount to a solid line at the share that is on, .1 / .2 = 0.5;
        // round caps on so wide a pen close the gaps, so opacity stays 1.
        const LineStyle style{.width = 1000, .cap = cap, .dash = DashPattern::make(0, lengths)};
        const Polylines& outline = stroker.outline(path, style, {.a = 1e-3, .d = 1e-3}, {0, 0, 20, 10});
        EXPECT_LT(outline.vertices().size(), 100u);
        EXPECT_EQ(stroker.opacity(), cap == LineCap::Butt ? 0.5 : 1);
    }
    // 1024 units make one pixel: the pen is 1 wide and the rule 30 long, centred on a pixel row at
    // 30.5. Dashes of .1 and .1 leave half of 30, those of .3 and .1 three quarters, 22.5.
    const std::string kFine = ".0009765625 .0009765625 scale 1024 w ", kRule = "n 0 31232 m 30720 31232 l S";
    EXPECT_NEAR(Sheet().run(kFine + ".1 .1 0 d " + kRule).ink(), 15, 0.1);
    EXPECT_NEAR(Sheet().run(kFine + ".3 .1 0 d " + kRule).ink(), 22.5, 0.1);
}

TEST(PathMarks, AHugeMitreLimitDoesNotHaveDashesMadeFarFromTheView) {
    Path path;
    path.moveTo({-50000, 1000});
    path.lineTo({50000, 1000});
    const Fixed lengths[] = {fixed(10), fixed(10)};
    // Half the width times the limit is 5 * 10000 = 50000, as far as the line runs to either side.
    // A margin of that size around the view would take in all 100000 / 20 = 5000 dashes, though a
    // straight line has no joins to mitre.
    const LineStyle style{.width = 10, .miterLimit = 10000, .dash = DashPattern::make(0, lengths)};
    Stroker stroker;
    EXPECT_LT(stroker.outline(path, style, {}, {0, 0, 20, 10}).vertices().size(), 100u);
}

TEST(PathMarks, AnIntricatePathIsDrawnWhole) {
    std::string comb;
    for (int i = 0; i < 1500; ++i) comb += std::to_string(2 * i) + " 0 1 200 re ";
    // Each pixel row is crossed by 3000 edges, and losing one would change the exact total.
    EXPECT_EQ(Sheet(3000, 200).run(comb + "f").ink(), 1500 * 200);
}

TEST(Clips, TellWhatIsVisible) {
    Sheet sheet;
    const auto visibility = [&](Rect16 rect) { return GFRectVisibility(sheet.port(), rect); };
    EXPECT_EQ(visibility({0, 0, 100, 100}), GFVisibility::Wholly);
    EXPECT_EQ(visibility({0, 0, 101, 100}), GFVisibility::Partly);
    sheet.run("q " + kDisc + "W");
    EXPECT_EQ(visibility({40, 40, 60, 60}), GFVisibility::Wholly);
    EXPECT_EQ(visibility({15, 15, 60, 60}), GFVisibility::Partly);
    // This lies inside the disc's bounding box but outside the disc: its nearest corner is about
    // 45 from the centre and the radius is 40. The answer must come from the shape, not its box.
    EXPECT_EQ(visibility({10, 10, 18, 18}), GFVisibility::Hidden);
    sheet.run("Q");
    EXPECT_EQ(visibility({10, 10, 18, 18}), GFVisibility::Wholly);
}

// Type 3 text saves the state once a glyph, inside whatever clip the page has made.
TEST(Clips, AreSharedBySavesAndNotCopied) {
    Sheet sheet(2000, 2000);
    sheet.run("n 1000 0 m 2000 1000 l 1000 2000 l 0 1000 l h W");
    constexpr int kSaves = 1000;
    // Read after the clip is made, so its mask is already counted and the difference is what the
    // saves add.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kSaves; ++i) GFGSave(sheet.port());
    // The mask of the diamond takes more than 40 KB; a saved state, a few hundred bytes.
    EXPECT_LT(mallinfo2().uordblks - before, size_t{kSaves} * 1000);
    EXPECT_EQ(GFGetSaveLevel(sheet.port()), kSaves);
    for (int i = 0; i < kSaves; ++i) GFGRestore(sheet.port());
    EXPECT_EQ(GFRectVisibility(sheet.port(), {0, 0, 10, 10}), GFVisibility::Hidden);
    EXPECT_EQ(GFRectVisibility(sheet.port(), {900, 900, 1100, 1100}), GFVisibility::Wholly);
}

// A form is clipped to its box, which on a turned page is no upright rectangle, and mostly holds all that shows.
TEST(Clips, ATurnedRectangleThatHoldsAllThatShowsChangesNothing) {
    Sheet sheet(2000, 2000);
    const size_t before = mallinfo2().uordblks;
    // The clip holds the points whose x and y distances from (1000, 1000) add up to at most 2100.
    // The sheet's corners are at 2000, so nothing is cut. The second clip, at 1900, does cut them:
    // even (10, 10) is at 1980.
    sheet.run("n -1100 1000 m 1000 -1100 l 3100 1000 l 1000 3100 l h W");
    // A mask of the sheet would take tens of kilobytes.
    EXPECT_LT(mallinfo2().uordblks - before, size_t{4000});
    EXPECT_EQ(sheet.run("n 0 0 2000 2000 re f").ink(), 2000.0 * 2000.0);

    sheet.run("n -900 1000 m 1000 -900 l 2900 1000 l 1000 2900 l h W");
    EXPECT_EQ(GFRectVisibility(sheet.port(), {0, 0, 10, 10}), GFVisibility::Hidden);
    EXPECT_EQ(GFRectVisibility(sheet.port(), {900, 900, 1100, 1100}), GFVisibility::Wholly);
}

}  // namespace
}  // namespace vern::test
