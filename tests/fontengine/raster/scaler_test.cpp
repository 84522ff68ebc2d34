/*
 * Checks what the scaler accepts, how it prepares a font for a matrix and a set of weights, and
 * how it behaves at its limits. A font is first prepared for a matrix; metrics, boxes, bitmaps,
 * outlines and runs are then asked for glyph by glyph. SizedFont does the preparing for tests that
 * draw, while others call prepareFont themselves to see its result code or the prepared values.
 * The last tests call the scaler from inside its own sink and let its allocations fail.
 */
#include <algorithm>

#include "tests/common/limits.h"
#include "tests/fontengine/raster/sized_font.h"

namespace vern::fontengine {
namespace {

using test::FontSource;

// Loaded at the first call and then shared by the tests, which can do no harm to each other
// because the font is const.
const LoadedFont& roman() {
    static const LoadedFont font = test::loadFont(test::readUrwFont("NimbusRoman-Regular"));
    return font;
}

// A two-master font prepared at a blend of `bold` parts of its second master, `size` pixels high.
RasterFont* prepareBlended(Scaler& scaler, const LoadedFont& font, double bold, double size) {
    RasterFont* prepared = nullptr;
    // The weights add up to one: 0.4 of the second master gives 0.6 and 0.4.
    const Fixed weights[] = {doubleToFixed(1 - bold), doubleToFixed(bold)};
    EXPECT_EQ(scaler.prepareFont(font, 1, upright(size), weights, prepared), Result::Ok);
    return prepared;
}

FixedMatrix matrixOf(double a, double b, double c, double d, double h = 0) {
    return {doubleToFixed(a), doubleToFixed(b), doubleToFixed(c), doubleToFixed(d), doubleToFixed(h), 0};
}

TEST(Scaler, RefusesMatricesThatItCannotUse) {
    // Uses a new Scaler for each matrix, so no earlier font can affect the result.
    const auto prepare = [](const FixedMatrix& matrix, int oversampling = 1) {
        RasterFont* prepared = nullptr;
        return Scaler().prepareFont(roman(), 1, matrix, {}, prepared, {oversampling});
    };
    EXPECT_EQ(prepare(upright(13000)), Result::Ok);
    EXPECT_EQ(prepare(upright(13200)), Result::MatrixTooLarge);
    EXPECT_EQ(prepare(upright(0)), Result::MatrixRefused);
    // Both axes fall on one line, since 10 * 10 - 10 * 10 = 0, and glyphs would have no area.
    EXPECT_EQ(prepare(matrixOf(10, 10, 10, 10)), Result::MatrixRefused);
    EXPECT_EQ(prepare(matrixOf(10, 0, 0, 10, 0.5), 2), Result::Ok);
    EXPECT_EQ(prepare(matrixOf(10, 0, 0, 10, 0.6)), Result::TranslationTooLarge);
}

TEST(Scaler, HintsWhereTheMatrixAllows) {
    // The pair tells whether the font is hinted at all and whether its horizontal stems are too.
    // With 12 3 0 12 the baseline climbs while uprights stay upright, so horizontal stems drop
    // out. A turn of about 30 degrees leaves neither direction on the pixel grid.
    const auto hints = [](const FixedMatrix& matrix) {
        const SizedFont sized(roman(), matrix);
        return std::pair(sized.prepared->hinted, sized.prepared->hintsHorizontalStems);
    };
    EXPECT_EQ(hints(upright(3.9)), std::pair(false, false));
    EXPECT_EQ(hints(upright(4.1)), std::pair(true, true));
    EXPECT_EQ(hints(matrixOf(12, 0, 3, -12)), std::pair(true, true));
    EXPECT_EQ(hints(matrixOf(12, 3, 0, 12)), std::pair(true, false));
    EXPECT_EQ(hints(matrixOf(10.4, 6, -6, 10.4)), std::pair(false, false));
}

TEST(Scaler, TurnsAndMirrorsGlyphs) {
    const LoadedFont font =
        test::loadFont(FontSource{.glyphs = {{"g", "0 500 hsbw 100 200 rmoveto 300 hlineto endchar"}}}.assemble());
    // The line runs from 0.1 0.2 to 0.4 0.2 of the em, and a point x y lands at ax + cy, bx + dy.
    // For 10 0 5 -20 the start is 1 + 1 = 2 and -4. The ends fall on whole pixels in every case,
    // so hinting has nothing to move, and half an em of advance is a/2 and b/2.
    const std::pair<FixedMatrix, const char*> cases[] = {{matrixOf(-10, 0, 0, 20), "M -1 4 L -4 4 Z"},
                                                         {matrixOf(10, 0, 5, -20), "M 2 -4 L 5 -4 Z"},
                                                         {matrixOf(0, -10, 20, 0), "M 4 -1 L 4 -4 Z"},
                                                         {matrixOf(0, 10, -20, 5), "M -4 2 L -4 5 Z"},
                                                         {matrixOf(-10, 10, -10, -10), "M -3 -1 L -6 2 Z"}};
    for (const auto& [matrix, outline] : cases) {
        SizedFont sized(font, matrix);
        EXPECT_EQ(sized.outline("g", Hinting::On), outline);
        EXPECT_NEAR(sized.metrics.deviceAdvance.h, matrix.a / 2, 256);
        EXPECT_NEAR(sized.metrics.deviceAdvance.v, matrix.b / 2, 256);
    }
}

TEST(Scaler, BoundsTheFontOnTheDevice) {
    const FontBox& own = roman().desc().masters.front().fontBBox;
    // One unit is one pixel here and y points down, so the font's top becomes the bottom of the
    // box. The box is copied because the SizedFont lasts only for this statement.
    const FontBox box = SizedFont(roman(), matrixOf(1000, 0, 0, -1000)).prepared->deviceBBox;
    const Fixed margin = intToFixed(31);
    EXPECT_EQ(box.left, own.left - margin);
    EXPECT_EQ(box.bottom, -own.top - margin);
}

TEST(Scaler, FindsTheEmOfAnyFontMatrix) {
    // The em comes from the length of the first axis alone. Slant and a doubled height do not
    // change the 1000; a first axis of 0 and 1/2000 gives 2000; and 0.8 and 0.6 thousandths have
    // length one thousandth again.
    const Frac thousandth = kFracOne / 1000;
    EXPECT_EQ(fixedRound(unitsPerEm({thousandth, 0, thousandth / 5, 2 * thousandth})), 1000);
    EXPECT_EQ(fixedRound(unitsPerEm({0, thousandth / 2, -thousandth, 0})), 2000);
    EXPECT_EQ(fixedRound(unitsPerEm({thousandth / 5 * 4, thousandth / 5 * 3, -thousandth / 5 * 3, thousandth / 5 * 4})),
              1000);
}

TEST(Scaler, LeavesLargeGlyphsToTheOutlineScanner) {
    GlyphBitmap bitmap = SizedFont(roman(), upright(399.9)).bitmap("at");
    // Kept apart because bitmap is passed again to the call that must fail.
    const PixelBox box = bitmap.box;

    SizedFont large(roman(), upright(400.1));
    RunArray runs;
    EXPECT_EQ(large.scaler.renderGlyph(large.glyph("at"), large.metrics, bitmap), Result::TooLarge);
    ASSERT_EQ(large.scaler.scanOutline(large.glyph("at"), large.metrics, runs), Result::Ok);
    EXPECT_NEAR(runs.bounds().width(), box.width(), 2);
    EXPECT_NEAR(runs.bounds().height(), box.height(), 2);
}

TEST(Scaler, AlignsOversampledBitmapsToOutputPixels) {
    for (int factor : {2, 4}) {
        SizedFont sized(roman(), upright(11), {}, {factor, true});
        PixelBox box;
        ASSERT_EQ(sized.scaler.glyphBBox(sized.glyph("H"), sized.metrics, box), Result::Ok);
        // A box that is its own alignment has its edges on multiples of the factor, so whole
        // output pixels can be made from it. The 7 rows and the stem of one pixel are those of the
        // output, times the factor.
        EXPECT_EQ(box, box.alignedTo(factor));
        EXPECT_EQ(box.yMin, 0);
        EXPECT_EQ(box.yLimit, 7 * factor);
        EXPECT_EQ(stretchesOf(sized.bitmap("H"), 2 * factor).front(), factor);
    }
}

TEST(Scaler, DrawsTheUnclosedEndOfAStrokedGlyph) {
    const LoadedFont font =
        test::loadFont(FontSource{.fontEntries = "/PaintType 2 def /StrokeWidth 40 def",
                                  .glyphs = {{"g", "0 500 hsbw 200 hlineto 200 vlineto -200 hlineto endchar"}}}
                           .assemble());
    SizedFont sized(font, upright(10));
    // A stroked outline stays open: there is no Z, where a filled glyph would get one, and so no
    // line back down the left side.
    EXPECT_EQ(sized.outline("g"), "M 0 0 L 2 0 L 2 2 L 0 2");
    EXPECT_EQ(pictureOf(sized.bitmap("g")), "##/##");
}

TEST(Scaler, BlendsHintingValuesAndKeepsEachDesignApart) {
    const LoadedFont font = test::loadFont(FontSource{
        .fontEntries = "/WeightVector [1 0] def /BlendAxisTypes [/Weight] def /BlendDesignPositions [[0][1]] def",
        .privateEntries = "/ForceBoldThreshold 0.5 def /Blend 2 dict dup begin /StdVW [[40 200]] def "
                          "/ForceBold [false true] def end"}
                                               .assemble());
    Scaler scaler;
    const auto prepare = [&](double bold, int size) { return prepareBlended(scaler, font, bold, size); };
    // The second round asks for the same designs again, and each must bring back its own stem, not
    // that of the design prepared last. At 250 pixels a unit is a quarter pixel: three fifths bold
    // gives 40 + 96 = 136 units, or 34 pixels, which is 10 + 8 * 3.
    for (int round = 0; round < 2; ++round) {
        for (int fifths = 0; fifths <= 5; ++fifths)
            EXPECT_EQ(prepare(fifths / 5.0, 250)->standardStem, widen(10 + 8 * fifths));
    }
    // Force bold needs both a blend above the threshold of 0.5 and a small size: 0.4 fails the
    // first, 12 pixels the second.
    EXPECT_FALSE(prepare(0.4, 8)->forceBoldApplies());
    EXPECT_TRUE(prepare(0.6, 8)->forceBoldApplies());
    EXPECT_FALSE(prepare(0.6, 12)->forceBoldApplies());
}

TEST(Scaler, TakesTheFirstSnapWidthForABlendedStandardWidthBelowAUnit) {
    const LoadedFont font = test::loadFont(FontSource{
        .fontEntries = "/WeightVector [0.5 0.5] def /BlendAxisTypes [/Weight] def /BlendDesignPositions [[0][1]] def",
        .privateEntries = "/StemSnapV [60 80] def /Blend 3 dict dup begin /StdVW [[0.5 1.5]] def "
                          "/StemSnapV [[60 60] [80 80]] def end"}
                                               .assemble());
    Scaler scaler;
    // At a quarter bold the width is 0.75, below a unit, so the first snap width of 60 counts and
    // gives 15 pixels. At three quarters it is 1.25 and is used itself; its 0.3 pixels come out as
    // 1.
    for (const auto& [bold, stem] : {std::pair(0.25, widen(15)), std::pair(0.75, widen(1))})
        EXPECT_EQ(prepareBlended(scaler, font, bold, 250)->standardStem, stem) << bold;
}

TEST(Scaler, RefusesACallFromInsideAnother) {
    struct : PathSink {
        // Runs while glyphOutline is still at work on the same scaler. The inner call must be
        // refused without spoiling the outer one, which still ends with Ok.
        void begin() override { inner = sized.outline("o"); }
        void moveTo(FixedPoint) override {}
        void lineTo(FixedPoint) override {}
        void curveTo(FixedPoint, FixedPoint, FixedPoint, FixedPoint) override {}
        void closePath() override {}
        SizedFont sized{roman(), upright(12)};
        std::string inner;
    } sink;
    EXPECT_EQ(sink.sized.scaler.glyphOutline(sink.sized.glyph("l"), sink.sized.metrics, sink), Result::Ok);
    EXPECT_EQ(sink.inner, "error -15");
}

TEST(Scaler, SurvivesTheFailureOfAnyAllocation) {
    const std::string expected = pictureOf(SizedFont(roman(), upright(12)).bitmap("g"));
    Result result = Result::NoMemory;
    // Each round lets one more allocation succeed, so every allocation of the call gets its turn
    // to fail, until none does and the loop ends.
    for (uint64_t successes = 0; result != Result::Ok; ++successes) {
        SizedFont sized(roman(), upright(12));
        GlyphBitmap bitmap;
        {
            // The inner block ends the failures before the checks. The same scaler must then draw
            // the glyph correctly, whatever state the failure left behind.
            test::FailingAllocations failing(successes);
            result = sized.scaler.renderGlyph(sized.glyph("g"), sized.metrics, bitmap);
        }
        ASSERT_TRUE(result == Result::Ok || result == Result::NoMemory || result == Result::NoRoom);
        ASSERT_EQ(pictureOf(sized.bitmap("g")), expected);
    }
}

}  // namespace
}  // namespace vern::fontengine
