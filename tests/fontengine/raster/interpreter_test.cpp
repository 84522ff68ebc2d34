/*
 * Runs charstrings through the interpreter and compares the outlines they draw, written as text,
 * with expected ones. Cases are gathered in tables; yields and malformed complete a fragment into
 * a whole program, and expectOutlines puts the programs of a table into one font and draws each.
 * Arithmetic is checked by drawing a line to the computed point. Further tests cover master
 * blending, design programs, accented composites, and the widths and boxes of the URW fonts
 * against their metrics files.
 */
#include <sstream>

#include "tests/fontengine/raster/sized_font.h"

namespace vern::fontengine {
namespace {

using test::FontSource;

// A whole charstring and the text that SizedFont::outline must give for it, which is "error" and a
// result code when the program is refused.
struct Case {
    std::string program, outline;
};

// At 1000 pixels to the em a pixel is a unit.
void expectOutlines(FontSource source, const std::vector<Case>& cases, std::span<const Fixed> weights = {}) {
    // The source is a copy, so glyphs can be added to it while a shared one such as kTwoMasters
    // stays as it is.
    for (size_t i = 0; i < cases.size(); ++i) source.glyphs.push_back({"g" + std::to_string(i), cases[i].program});
    const LoadedFont font = test::loadFont(source.assemble());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case gets a new SizedFont, so storage, weights or an error left by one program
        // cannot reach the next.
        EXPECT_EQ(SizedFont(font, upright(1000), weights).outline("g" + std::to_string(i)), cases[i].outline)
            << cases[i].program;
    }
}

// A program that leaves two numbers on the stack, as a line to that point.
Case yields(const std::string& program, const std::string& numbers) {
    // The line starts at 0 0, so its end is the two numbers themselves. The Z appears without a
    // closepath because endchar closes an open path in a filled font.
    return {"0 0 hsbw " + program + " rlineto endchar", "M 0 0 L " + numbers + " Z"};
}

Case malformed(const std::string& program) { return {"0 0 hsbw " + program + " endchar", "error -1"}; }

// Recursion ends at 0, so the count must not be negative.
std::string repeated(const std::string& text, int count) { return count == 0 ? "" : text + repeated(text, count - 1); }

TEST(Interpreter, DrawsEveryKindOfSegment) {
    // Operands add to the current point, which starts at the side bearing: 10 + 5 gives the 15 of
    // the second case. Those of UNKNOWN_17 do not add up but count from the side bearing point: 3
    // 4 5 6 7 8 becomes 13 4, 15 6, 17 8. In the last case a move closes the open path, and
    // closepath leaves the current point at 10 5, where the next line begins a new path.
    const std::vector<Case> cases = {
        {"10 500 hsbw endchar", ""},
        {"10 500 hsbw 5 hmoveto 7 vmoveto 20 hlineto 30 vlineto -5 6 rlineto closepath endchar",
         "M 15 7 L 35 7 L 35 37 L 30 43 Z"},
        {"1 2 500 0 sbw 1 2 3 4 5 6 rrcurveto 1 2 3 4 vhcurveto 1 2 3 4 hvcurveto endchar",
         "M 1 2 C 2 4 5 8 10 14 C 10 15 12 18 16 18 C 17 18 19 21 19 25 Z"},
        {"10 500 hsbw 1 2 UNKNOWN_15 3 4 5 6 7 8 UNKNOWN_17 endchar", "M 11 2 C 13 4 15 6 17 8 Z"},
        {"0 0 hsbw 5 hlineto 5 vmoveto 5 hlineto closepath 5 vlineto endchar",
         "M 0 0 L 5 0 Z M 5 5 L 10 5 Z M 10 5 L 10 10 Z"},
    };
    expectOutlines({}, cases);
}

TEST(Interpreter, Computes) {
    // The results follow from the stack order. For example, 3 -1 roll turns 1 2 3 into 2 3 1, and
    // drop and exch leave 3 2. A negative index copies the top. In the storage case 8 goes to
    // place 3, comes back, is divided by 2 and doubled up as 4 4. The two values of callothersubr
    // 28 are fixed, so its sequence must repeat from one run to the next. The last case fills the
    // stack with exactly 24 numbers.
    const std::vector<Case> cases = {
        yields("100000 1000 div 7 2 div", "100 3.5"),
        yields("100000 -40000 div 20000 80000 div", "-2.5 0.25"),
        yields("2 3 add 2 3 sub", "5 -1"),
        yields("-4 abs 3 mul 49 sqrt neg", "12 -7"),
        yields("1 0 and 1 0 or add 2 2 eq 0 not add", "1 2"),
        yields("1 2 3 3 ifelse 1 2 4 3 ifelse", "1 2"),
        yields("1 2 3 3 -1 roll drop exch", "3 2"),
        yields("1 2 3 2 index exch drop exch drop -1 index add", "1 2"),
        yields("9 31 put 31 get dup", "9 9"),
        yields("8 3 2 24 callothersubr 3 1 25 callothersubr pop 2 2 23 callothersubr pop 1 29 callothersubr pop pop",
               "4 4"),
        yields("0 28 callothersubr pop 0 28 callothersubr pop", "0 0.83"),
        yields("6 7 2 5 callothersubr pop pop", "6 7"),
        {"0 0 hsbw 0 1 callothersubr " + repeated("1 hmoveto ", 7) + "50 9 3 3 0 callothersubr pop pop rlineto endchar",
         "M 0 0 C 2 0 3 0 4 0 C 5 0 6 0 7 0 L 16 3 Z"},
        yields("9 1 4 callothersubr pop 0", "3 0"),
        yields("1 2 " + repeated("0 ", 22) + repeated("drop ", 22), "1 2"),
    };
    expectOutlines({}, cases);
}

TEST(Interpreter, RefusesMalformedPrograms) {
    // From the second on, each subroutine calls the one before it four times; the last calls itself.
    FontSource source{.subrs = {"return"}};
    for (int i = 0; i < 11; ++i) source.subrs.push_back(repeated(std::to_string(i) + " callsubr ", 4) + "return");
    source.subrs.push_back("12 callsubr return");

    // Subroutine 3 makes 85 calls in all (1 + 4 + 16 + 64) and passes. Number 10 nests eleven deep
    // and would reach subroutine 0 more than a million times, 12 never ends, and 13 does not
    // exist. The stack holds 24 numbers, so 25 fail, and 22 operands fit beside their count and
    // the callothersubr number. A flex needs seven moves: six and nine are both refused.
    const std::vector<Case> cases = {
        yields("3 callsubr 1 2", "1 2"),
        malformed("10 callsubr"),
        malformed("12 callsubr"),
        malformed("13 callsubr"),
        malformed("-1 callsubr"),
        malformed("return"),
        malformed(repeated("0 ", 25)),
        malformed("1 rlineto"),
        malformed("UNKNOWN_2"),
        malformed("pop"),
        malformed("1 32 put"),
        malformed("-1 get"),
        malformed("1 9999 2 24 callothersubr"),
        malformed("-1 1 19 callothersubr"),
        malformed("1 1 index"),
        malformed("1 0 0 roll"),
        malformed("1 2 1 roll"),
        malformed("1 2 2 3 callothersubr"),
        malformed("1 2 5 callothersubr"),
        malformed("1 -1 5 callothersubr"),
        malformed("1 2 1 12 callothersubr"),
        yields(repeated("1 ", 22) + "22 12 callothersubr 1 2", "1 2"),
        malformed(repeated("1 ", 22) + "23 13 callothersubr"),
        malformed("0 1 callothersubr " + repeated("1 hmoveto ", 6) + "50 0 0 3 0 callothersubr"),
        malformed("0 1 callothersubr " + repeated("1 hmoveto ", 9) + "50 0 0 3 0 callothersubr"),
        malformed("1 2 3 4 5 6 7 UNKNOWN_12_19"),
        {"0 0 hsbw 5 hlineto", "error -1"},
        {"0 0 hsbw 5 hlineto 1 2 2 14 callothersubr return", "M 0 0 L 5 0"},
    };
    expectOutlines(source, cases);
}

// Subroutine 0 computes the weights from one design value. It loads the value into storage, puts
// half of it in place 1 and the rest of 1 in place 0, then stores both as weights.
const FontSource kTwoMasters{
    .fontEntries = "/WeightVector [0.75 0.25] def /BlendAxisTypes [/Weight] def /BlendDesignPositions [[0][1]] def",
    .subrs = {"2 0 1 load 0 get 2 div 1 put 1 1 get sub 0 put 0 0 0 2 store return"}};

TEST(Interpreter, BlendsMasters) {
    // The two values of the first master come first, then what the second adds to each. At weights
    // 0.75 and 0.25 this is 100 + 10 = 110 and 200 - 20 = 180.
    const std::string pair = "100 200 40 -80 4 15 callothersubr pop pop";
    expectOutlines(kTwoMasters, {yields(pair, "110 180"), malformed("1 2 3 3 14 callothersubr")});
    // Now the second master has the whole weight, so 100 + 40 = 140. Six blended values are 11 to
    // 16, and four adds leave 11 and 70. Loads that do not fit do nothing and are no error: place
    // 1 stays 0 although the second weight is 1. In the last case 0 100 gives 75 instead of 100,
    // so UNKNOWN_12_19 has changed the weights for the rest of the glyph.
    const std::vector<Case> cases = {
        yields(pair, "140 120"),
        yields("1 2 3 4 5 6 10 10 10 10 10 10 12 18 callothersubr " + repeated("pop ", 6) + "add add add add", "11 70"),
        yields("4 1 19 callothersubr 4 get 5 get", "0 1"),
        yields("0 -1 2 load 0 31 2 load 0 0 3 load 3 0 1 load 1 get 31 get", "0 0"),
        {"0 0 hsbw 7 8 50 UNKNOWN_12_19 0 100 2 14 callothersubr pop hlineto endchar", "M 7 8 L 82 8 Z"},
    };
    expectOutlines(kTwoMasters, cases, std::array<Fixed, 2>{0, kFixedOne});
}

TEST(Interpreter, RunsDesignPrograms) {
    const LoadedFont font = test::loadFont(kTwoMasters.assemble());
    DesignRegistry registry{.user = {kFixedHalf}, .masterCount = 2, .axisCount = 1};
    ASSERT_TRUE(runDesignProgram(font, font.subr(0), registry));
    // The design value 0.5 is halved to 0.25 for the second master, which leaves 0.75 for the
    // first.
    EXPECT_EQ(registry.weights, WeightVector({3 * kFixedOne / 4, kFixedOne / 4}));
    // Cut after three bytes, the program ends before its return and must be refused.
    EXPECT_FALSE(runDesignProgram(font, font.subr(0).first(3), registry));
}

TEST(Interpreter, PutsAccentsOnTheirBases) {
    // Codes 97 and 194 stand for a and acute in the standard encoding. The accent's origin is the
    // composite's side bearing, less the accent's, plus the offset: 100 - 50 + 60 = 110. Its box
    // starts 100 from there, hence 210. Glyph b names code 98, itself, as its base, and a
    // composite of a composite is refused.
    const LoadedFont font =
        test::loadFont(FontSource{.glyphs = {{"a", "100 500 hsbw" + rectangle(0, 0, 300, 200) + "endchar"},
                                             {"acute", "50 300 hsbw" + rectangle(50, 0, 100, 100) + "endchar"},
                                             {"aacute", "100 500 hsbw 50 60 310 97 194 seac"},
                                             {"b", "100 500 hsbw 50 60 310 98 194 seac"}}}
                           .assemble());

    SizedFont large(font, upright(1000));
    EXPECT_EQ(large.outline("aacute"),
              "M 210 310 L 310 310 L 310 410 L 210 410 Z M 100 0 L 400 0 L 400 200 L 100 200 Z");
    EXPECT_EQ(large.metrics.advance.h, intToFixed(500));
    EXPECT_EQ(large.outline("b"), "error -8");

    // A bearing of 130 in place of 100 must move base and accent together by 30 units.
    large.metrics = {GlyphMetrics::Override::BearingAndAdvanceX, {intToFixed(130), 0}, {intToFixed(600), 0}};
    EXPECT_EQ(large.outline("aacute"),
              "M 240 310 L 340 310 L 340 410 L 240 410 Z M 130 0 L 430 0 L 430 200 L 130 200 Z");
    EXPECT_EQ(large.metrics.deviceAdvance.h, intToFixed(600));

    EXPECT_EQ(pictureOf(SizedFont(font, upright(10)).bitmap("aacute")), ".#./.../###/###");
    EXPECT_EQ(pictureOf(SizedFont(font, {0, intToFixed(10), intToFixed(-10), 0, 0, 0}).bitmap("aacute")),
              "..##/#.##/..##");
}

// The boxes of these metrics files are those of the control points.
TEST(Interpreter, AgreesWithTheMetricsOfEveryUrwFont) {
    struct : PathSink {
        void begin() override {}
        void moveTo(FixedPoint) override {}
        void lineTo(FixedPoint) override {}
        void curveTo(FixedPoint, FixedPoint, FixedPoint, FixedPoint) override {}
        void closePath() override {}
    } nowhere;

    int glyphs = 0;
    for (const std::string& fontName : test::urwFontNames()) {
        const LoadedFont font = test::loadFont(test::readUrwFont(fontName));
        SizedFont sized(font, upright(1000));
        std::istringstream afm(test::readUrwFont(fontName, ".afm"));
        for (std::string line; std::getline(afm, line);) {
            char name[64];
            int width = 0;
            PixelBox expected;
            // %*d is read but not counted, so a character line gives six values; other lines of
            // the file give fewer and are skipped. The 63 leaves room for the final zero in name.
            if (std::sscanf(line.c_str(), "C %*d ; WX %d ; N %63s ; B %d %d %d %d", &width, name, &expected.xMin,
                            &expected.yMin, &expected.xLimit, &expected.yLimit) != 6)
                continue;
            ++glyphs;
            FontBox box;
            ASSERT_EQ(sized.scaler.glyphMetrics(sized.glyph(name), sized.metrics), Result::Ok);
            ASSERT_EQ(sized.metrics.deviceAdvance.h, intToFixed(width)) << fontName << ' ' << name;
            ASSERT_EQ(sized.scaler.glyphOutline(sized.glyph(name), sized.metrics, nowhere, Hinting::Off, &box),
                      Result::Ok);
            // Glyphs without ink, such as the space, may have different boxes as long as both are
            // empty.
            const PixelBox found{fixedRound(box.left), fixedRound(box.bottom), fixedRound(box.right),
                                 fixedRound(box.top)};
            ASSERT_TRUE(found == expected || (found.empty() && expected.empty())) << fontName << ' ' << name;
        }
    }
    // Guards against a pass with no comparisons, if no fonts were found or no line matched.
    EXPECT_GT(glyphs, 28000);
}

}  // namespace
}  // namespace vern::fontengine
