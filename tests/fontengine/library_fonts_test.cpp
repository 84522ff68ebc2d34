// The font files that the build makes.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

#include "fontengine/handler/design.h"
#include "fontengine/handler/substitution.h"
#include "fonts/type1/built_in_fonts.h"
#include "tests/fontengine/raster/sized_font.h"

namespace vern::fontengine {
namespace {

using test::readLibraryFont;

TEST(LibraryFonts, AllLoadAndDefineTheirOwnNames) {
    for (const fonts::BuiltInFont& font : fonts::kBuiltInFonts) {
        const std::string program = readLibraryFont(std::string(font.baseName) + ".pfb");
        const std::string text = test::disassembleFont(program);
        // The closing " def" keeps a longer name that merely begins with this one from matching.
        EXPECT_NE(text.find("/FontName /" + std::string(font.name) + " def"), text.npos) << font.name;
        EXPECT_NE(text.find("definefont"), text.npos) << font.name;
        EXPECT_GE(test::loadFont(program).glyphCount(), 190) << font.name;
    }
}

// Loads one substitution font with its metrics for each parameter. The order of the members
// matters: font_ refers into record_, and the constructor's body reads the metrics against font_
// once both exist.
class SubstitutionFont : public testing::TestWithParam<std::string> {
protected:
    SubstitutionFont() { record_.widths = MMMReadFile(asBytes(metrics_), font_).value(); }

    // At 1000 / 2.56, about 391 pixels to the em, a stem of 55 units is some 21 pixels wide,
    // enough to measure.
    static constexpr double kUnitsPerPixel = 2.56;
    static constexpr FixedMatrix kLarge = upright(1000 / kUnitsPerPixel);

    const std::string metrics_ = readLibraryFont("PFM/" + GetParam() + ".mmm");
    T1FontRec record_{"", test::loadFont(readLibraryFont(GetParam() + ".pfb"))};
    const LoadedFont& font_ = record_.font;
};

TEST_P(SubstitutionFont, EveryGlyphOfEveryMasterDrawsAndAdvancesAsItsMetricsSay) {
    ASSERT_EQ(font_.glyphCount(), 229);
    for (size_t master = 0; master < 4; ++master) {
        std::array<Fixed, 4> weights{};
        // Full weight on one master and none on the others draws that master unblended, so its
        // advance can be compared with its own column in the metrics.
        weights[master] = kFixedOne;
        SizedFont sized(font_, upright(20), weights);
        for (GlyphIndex glyph = 0; glyph < font_.glyphCount(); ++glyph) {
            const std::string name = font_.names().nameOf(glyph);
            if (glyph == font_.notdef()) continue;
            // Both sides are booleans: a glyph without ink must be the space, and the space must
            // have none.
            EXPECT_EQ(pictureOf(sized.bitmap(name)).find('#') == name.npos, name == "space") << name;
            // The advance is in font units, whatever the size of 20, so it must equal the metrics
            // exactly.
            EXPECT_EQ(sized.metrics.advance.h, intToFixed(record_.widths.widthsOf(glyph)[master])) << name;
        }
    }
}

TEST_P(SubstitutionFont, SolvedInstancesMeetTheirStemAndWidth) {
    // The stems lie inside the range from 50 to 160 that the masters declare in StdVW, so blending
    // alone can reach them.
    for (const auto& [stem, width] : {std::pair{55, 420}, {55, 580}, {84, 500}, {110, 556}, {140, 611}, {155, 690}}) {
        SCOPED_TRACE(testing::Message() << "stem " << stem << ", width " << width);
        // The h serves because a row through its lower half crosses two upright stems.
        const GlyphFit fit = T1BlendFitWidths(record_, font_.glyphNamed("h"), width, stem, kFixedOne);
        const WeightVector weights = T1BlendWeightsForDesign(font_, {fit.weight, fit.width});
        SizedFont sized(font_, kLarge, std::span(weights).first(4));
        // Row int(200 / 2.56) = 78 should give three stretches: stem, gap, stem.
        const std::vector<int> stretches = stretchesOf(sized.bitmap("h"), int(200 / kUnitsPerPixel));

        // No remainder means that the masters met the width without further scaling.
        EXPECT_EQ(fit.remainder, 0);
        EXPECT_NEAR(fixedToDouble(sized.metrics.advance.h), width, 0.1);
        // This has to stop the test, since front() and back() need a stretch to read.
        ASSERT_EQ(stretches.size(), 3u);
        // Stems are counted in whole pixels of 2.56 units, so the tolerance is about a pixel and a
        // half. The advance is not rounded to pixels and is held to 0.1.
        EXPECT_NEAR(stretches.front() * kUnitsPerPixel, stem, 4);
        EXPECT_NEAR(stretches.back() * kUnitsPerPixel, stem, 4);
    }
}

// The engine finds the masters by the design positions and the StdVW of each, and a printer has to take the font as
// it is: an ordinary encoding, binary eexec, no UniqueID that could name a cached font, no design programs to run.
TEST_P(SubstitutionFont, DeclaresItsDesignSpaceAsEngineAndPrintersTakeIt) {
    // Private entries such as StdVW are encrypted in the program and are looked for in the
    // disassembled text; the form of eexec shows only in the raw bytes.
    const std::string program = readLibraryFont(GetParam() + ".pfb"), text = test::disassembleFont(program);
    for (const char* wanted :
         {"/BlendAxisTypes [/Weight /Width] def", "/BlendDesignPositions [[0 0][1 0][0 1][1 1]] def",
          "/Encoding StandardEncoding def", "/StdVW [[50 160 50 160]] def"})
        EXPECT_THAT(text, testing::HasSubstr(wanted));
    for (const char* unwanted : {"/UniqueID", "/NDV", "/CDV", " 18 callothersubr"})
        EXPECT_THAT(text, testing::Not(testing::HasSubstr(unwanted)));

    const size_t eexec = program.find("currentfile eexec");
    ASSERT_NE(eexec, program.npos);
    // Readers take eexec as hexadecimal if its first four characters are all hexadecimal digits,
    // so one other byte among them marks it as binary. The cast keeps isxdigit from getting a
    // negative char.
    const std::string_view cipher = std::string_view(program).substr(program.find_first_of("\r\n", eexec) + 1, 4);
    EXPECT_FALSE(std::all_of(cipher.begin(), cipher.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
        << "eexec is binary";
}

INSTANTIATE_TEST_SUITE_P(SansAndSerif, SubstitutionFont, testing::Values("zx______", "zy______"));

}  // namespace
}  // namespace vern::fontengine
