// The font files that the build makes.
#include <gmock/gmock.h>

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
        EXPECT_NE(text.find("/FontName /" + std::string(font.name) + " def"), text.npos) << font.name;
        EXPECT_NE(text.find("definefont"), text.npos) << font.name;
        EXPECT_GE(test::loadFont(program).glyphCount(), 190) << font.name;
    }
}

class SubstitutionFont : public testing::TestWithParam<std::string> {
protected:
    SubstitutionFont() { record_.widths = MMMReadFile(asBytes(metrics_), font_).value(); }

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
        weights[master] = kFixedOne;
        SizedFont sized(font_, upright(20), weights);
        for (GlyphIndex glyph = 0; glyph < font_.glyphCount(); ++glyph) {
            const std::string name = font_.names().nameOf(glyph);
            if (glyph == font_.notdef()) continue;
            EXPECT_EQ(pictureOf(sized.bitmap(name)).find('#') == name.npos, name == "space") << name;
            EXPECT_EQ(sized.metrics.advance.h, intToFixed(record_.widths.widthsOf(glyph)[master])) << name;
        }
    }
}

TEST_P(SubstitutionFont, SolvedInstancesMeetTheirStemAndWidth) {
    for (const auto& [stem, width] : {std::pair{55, 420}, {55, 580}, {84, 500}, {110, 556}, {140, 611}, {155, 690}}) {
        SCOPED_TRACE(testing::Message() << "stem " << stem << ", width " << width);
        const GlyphFit fit = T1BlendFitWidths(record_, font_.glyphNamed("h"), width, stem, kFixedOne);
        const WeightVector weights = T1BlendWeightsForDesign(font_, {fit.weight, fit.width});
        SizedFont sized(font_, kLarge, std::span(weights).first(4));
        const std::vector<int> stretches = stretchesOf(sized.bitmap("h"), int(200 / kUnitsPerPixel));

        EXPECT_EQ(fit.remainder, 0);
        EXPECT_NEAR(fixedToDouble(sized.metrics.advance.h), width, 0.1);
        ASSERT_EQ(stretches.size(), 3u);
        EXPECT_NEAR(stretches.front() * kUnitsPerPixel, stem, 4);
        EXPECT_NEAR(stretches.back() * kUnitsPerPixel, stem, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(SansAndSerif, SubstitutionFont, testing::Values("zx______", "zy______"));

}  // namespace
}  // namespace vern::fontengine
