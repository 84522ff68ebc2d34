/*
 * Checks how a point in a multiple master design space becomes a weight for each master, and how
 * the point is found from the results wanted. The first tests turn coordinates into weights, by
 * the corners or by the font's own program. The solver tests then go backwards from target stems
 * and widths to coordinates, over a corner map that the suite shares. The last ones read a metrics
 * file, built byte by byte, against the same small font.
 */
#include <gtest/gtest.h>

#include <random>

#include "fontengine/design_solver.h"
#include "fontengine/mmmparse.h"
#include "tests/common/type1_fonts.h"

namespace vern::fontengine {
namespace {

constexpr Fixed k1 = kFixedOne;

// Two axes; the masters are numbered otherwise than their corners.
LoadedFont twoAxisFont(const std::string& positions = "[0 0][0 1][1 0][1 1]") {
    // The glyphs need names but no outlines, as nothing here is drawn.
    const std::string glyph = "0 1 hsbw endchar";
    return test::loadFont(
        test::FontSource{.fontEntries = "/BlendAxisTypes [/Weight /Width] def /BlendDesignPositions [" + positions +
                                        "] def /BlendDesignMap [[[50 0][160 1]][[70 0][100 .5][130 1]]] def",
                         .glyphs = {{".notdef", glyph}, {"A", glyph}, {"B", glyph}, {"fi", glyph}, {"fl", glyph}}}
            .assemble());
}

TEST(Blending, WeighsTheMastersByTheirCorners) {
    const LoadedFont font = twoAxisFont();
    EXPECT_EQ(font.blend()->axes.at(1).name, "Width");
    EXPECT_EQ(font.blend()->axes.at(1).map.at(1).design, 100 * k1);

    WeightVector weights;
    ASSERT_TRUE(MMDesignToWeights(font, {k1 / 4, k1 / 2}, weights));
    // Master 1 stands at weight 0, width 1, so it gets 3/4 * 1/2 = 3/8; master 2 at weight 1,
    // width 0 gets 1/4 * 1/2 = 1/8. Weights in corner order would have these two exchanged.
    EXPECT_EQ(weights, WeightVector({3 * k1 / 8, 3 * k1 / 8, k1 / 8, k1 / 8}));
    ASSERT_TRUE(MMDesignToWeights(font, {0, k1}, weights));
    EXPECT_EQ(weights, WeightVector({0, k1, 0, 0}));

    // Each set leaves a corner without a master: one has three masters, one has a master off the
    // corners, and one has two on the same corner.
    for (const char* incomplete : {"[0 0][1 0][1 1]", "[0 0][1 0][0 1][.5 1]", "[0 0][1 0][0 1][0 1]"}) {
        EXPECT_FALSE(MMDesignToWeights(twoAxisFont(incomplete), {}, weights)) << incomplete;
    }
}

TEST(Blending, PrefersTheFontsOwnConversionProgram) {
    const auto fontWith = [](const std::string& program) {
        // Three masters cannot fill the four corners of two axes, so only the program can give an
        // answer here.
        return test::loadFont(test::FontSource{
            .fontEntries = "/BlendAxisTypes [/Weight /Width] def /WeightVector [1 0 0] def",
            .privateEntries = "/CDV 0 def",
            .subrs = {program}}.assemble());
    };
    // Copies the two coordinates into the second and third weight.
    WeightVector weights;
    ASSERT_TRUE(MMDesignToWeights(fontWith("1 0 2 load 0 1 0 2 store endchar"), {k1 / 4, k1 / 2}, weights));
    // The first weight keeps its value from WeightVector. The sum is 1.75, so the program's
    // results are taken as they are and not normalized.
    EXPECT_EQ(weights, WeightVector({k1, k1 / 4, k1 / 2}));
    // An add on an empty stack fails, and the conversion fails with it.
    EXPECT_FALSE(MMDesignToWeights(fontWith("add endchar"), {}, weights));
}

class DesignSolver : public testing::Test {
protected:
    // Copies the map out of a temporary font, once for all the tests of the suite.
    static void SetUpTestSuite() { map = twoAxisFont().blend()->cornerMap; }

    // The values follow the masters of twoAxisFont: light narrow, light wide, bold narrow, bold
    // wide.
    static DesignGoal goal(double target, std::array<int, 4> values) {
        return {doubleToFixed(target), {values[0] * k1, values[1] * k1, values[2] * k1, values[3] * k1}};
    }

    static double blended(const DesignGoal& goal, const WeightVector& weights) {
        double sum = 0;
        for (int m = 0; m < 4; ++m) sum += fixedToDouble(goal.masterValues[m]) * fixedToDouble(weights[m]);
        return sum;
    }

    static std::optional<DesignSolution> solve(const std::vector<DesignGoal>& goals, const DesignLimits* limits = {}) {
        constexpr FreeAxis kAxes[] = {{0}, {1}};
        // Each goal frees one axis, in order. With a single goal only the weight moves and the
        // width stays at the starting 1/2.
        return MMSolveDesignVector(map, {k1 / 2, k1 / 2}, std::span(kAxes).first(goals.size()), goals, limits);
    }

    static void expectAt(const std::optional<DesignSolution>& solution, double weight, double width) {
        // A failed ASSERT leaves only this helper, which is enough to keep the empty solution from
        // being read.
        ASSERT_TRUE(solution);
        EXPECT_NEAR(fixedToDouble(solution->coords[0]), weight, 1e-4);
        EXPECT_NEAR(fixedToDouble(solution->coords[1]), width, 1e-4);
    }

    static inline MMCornerMap map;
};

// Planar and bilinear goals in every pairing, among them stems that do not depend on the width.
TEST_F(DesignSolver, MeetsEveryPairOfGoalsThatCanBeMet) {
    std::mt19937 random(1);
    const auto upTo = [&](int limit) { return int(random() % (limit + 1)); };
    for (int i = 0; i < 3000; ++i) {
        // The remainders switch the terms on and off in all combinations: stemGrowth is 0 for even
        // i, stemTwist is 0 unless i % 3 is 2, and widthTwist is multiplied by 0, 1 or 2.
        const int stemGrowth = i % 2 * upTo(20), stemTwist = i % 3 / 2 * upTo(9), widthTwist = i % 5 / 2 * upTo(60);
        const int narrow = 200 + upTo(300), wide = narrow + 100 + upTo(400), bolder = upTo(100);
        std::vector goals = {goal(0, {50, 50 + stemGrowth, 160, 160 + stemGrowth + stemTwist}),
                             goal(0, {narrow, wide, narrow + bolder, wide + bolder + widthTwist})};
        // The targets are computed from a hidden point inside the square, so every pair can be
        // met. Only the targets are compared afterwards, as another point may meet them too.
        const WeightVector hidden = map.weightsFromCoords({upTo(16) * k1 / 16, upTo(16) * k1 / 16});
        for (DesignGoal& each : goals) each.target = doubleToFixed(blended(each, hidden));

        const DesignSolution solution = solve(goals).value();
        for (const DesignGoal& each : goals)
            ASSERT_NEAR(blended(each, solution.weights), fixedToDouble(each.target), 0.1) << i;
    }
}

TEST_F(DesignSolver, ComesAsNearAsItCanToGoalsBeyondTheMasters) {
    const std::array stems = {50, 50, 150, 150}, widths = {300, 600, 400, 700};
    // The stem gives 50 + 100 w = 75, so w = 0.25. The width there runs from 325 to 625, and 690
    // ends at its upper edge.
    expectAt(solve({goal(75, stems), goal(690, widths)}), 0.25, 1);
    expectAt(solve({goal(75, stems), goal(10, widths)}), 0.25, 0);
    expectAt(solve({goal(500, stems), goal(550, widths)}), 1, 0.5);
    // The first goal goes before the second. The stem nearest to 1 is 50, at width 0, so the width
    // goal of 550 gives way.
    expectAt(solve({goal(1, {50, 60, 150, 170}), goal(550, widths)}), 0, 0);

    // Under limits it is the width that is kept.
    const DesignLimits limits = {0, 0, k1, k1, 0, 0, k1, k1};
    // At full width 600 + 100 w = 690 needs w = 0.9, although the stem then becomes 140 instead of
    // 75.
    expectAt(solve({goal(75, stems), goal(690, widths)}, &limits), 0.9, 1);
}

TEST_F(DesignSolver, MovesOneAxisWithinItsRange) {
    // Halfway along the width the value is 20 + 10 w, so 22 gives 0.2 and 35 stops at 1.
    expectAt(solve({goal(22, {10, 30, 20, 40})}), 0.2, 0.5);
    expectAt(solve({goal(35, {10, 30, 20, 40})}), 1, 0.5);
    // Here the weight has no effect: the value stays at 20. That target keeps the starting point,
    // while 21 has no solution.
    expectAt(solve({goal(20, {10, 30, 10, 30})}), 0.5, 0.5);
    EXPECT_FALSE(solve({goal(21, {10, 30, 10, 30})}));
    // One names a third axis, the other has a range that runs from one down to zero.
    for (const FreeAxis& bad : {FreeAxis{2}, FreeAxis{0, k1, 0}}) {
        EXPECT_FALSE(MMSolveDesignVector(map, {}, {&bad, 1}, std::vector{goal(22, {10, 30, 20, 40})}));
    }
}

// Codes 65 and 66, then the names fi, ffl and B. In master m the nth of these five is 100 n + m wide.
class MetricsFile {
public:
    MetricsFile() {
        put(0, 0x0107), put(170, 65), put(172, 66), put(182, 3), put(196, 2), put(198, 4);
        // The nine bytes include the terminator of the last name, so the length has to be given
        // explicitly.
        put(184, 9), put(320, 400), bytes.replace(400, 9, "fi\0ffl\0B", 9);
        // The file names the width axis first and the font the weight axis, and the cases differ,
        // so axes have to be matched by name.
        put(340, 500), put(500, 8), put(504, 116), bytes.replace(510, 5, "WIDTH"), bytes.replace(618, 6, "weight");
        put(344, 800);
        for (int m = 0; m < 4; ++m) {
            const int record = 900 + 200 * m;
            // The offsets of the records count from 800, those of the widths from the record: 160
            // for the two codes, and 164 for the names, two values of two bytes later.
            put(800 + 4 * m, record - 800), put(record + 42, 520 + m), put(record + 44, 450 + m);
            put(record + 132, 160), put(record + 136, 164);
            for (int n = 1; n <= 5; ++n) put(record + 158 + 2 * n, 100 * n + m);
        }
        put(336, 1700);
        for (int i = 0; i < 24; ++i) put(1700 + 2 * i, i);
    }

    // Writes the low byte first: 400 becomes 0x90, 0x01.
    void put(size_t offset, int value) { bytes[offset] = char(value), bytes[offset + 1] = char(value >> 8); }

    std::string bytes = std::string(1748, '\0');
};

TEST(MMMFile, SpreadsWidthsAndCornersOverTheFontsGlyphs) {
    const T1SubstWidths metrics = MMMReadFile(asBytes(MetricsFile().bytes), twoAxisFont()).value();
    // The rows follow the font's glyphs: .notdef, A, B, fi, fl. B takes the 500 of its name over
    // the 200 of code 66. The widths of ffl find no glyph and are dropped, and fl, which the file
    // lacks, stays at 0.
    EXPECT_EQ(metrics.widths,
              Vector<uint16_t>({0, 0, 0, 0, 100, 101, 102, 103, 500, 501, 502, 503, 300, 301, 302, 303, 0, 0, 0, 0}));
    EXPECT_EQ(metrics.cornerRowOf(1).back(), 0);
    EXPECT_EQ(metrics.cornerRowOf(2).back(), 23);
    EXPECT_EQ(std::pair(+metrics.weightAxis, +metrics.widthAxis), std::pair(1, 0));
    EXPECT_EQ(std::pair(metrics.regularReference, metrics.smallCapReference), std::pair(450 * k1, 520 * k1));
}

TEST(MMMFile, IsRefusedWhenItIsAnotherFontsOrDamaged) {
    const LoadedFont font = twoAxisFont();
    // Each round damages one value of a good file, so nothing else can cause the refusal. The last
    // moves the 24 corner values to 1702, where their 48 bytes would end at 1750 in a file of
    // 1748.
    for (auto [offset, value] :
         {std::pair{0, 0x0106}, {196, 1}, {198, 3}, {182, 999}, {184, 2000}, {502, 0xFFFF}, {336, 1702}}) {
        MetricsFile file;
        file.put(offset, value);
        EXPECT_FALSE(MMMReadFile(asBytes(file.bytes), font)) << offset;
    }
    EXPECT_FALSE(MMMReadFile({}, font));
}

}  // namespace
}  // namespace vern::fontengine
