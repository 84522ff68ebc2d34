// Text by each of its routes to the pixels.
#include "content/page_content.h"
#include "content/text/smoothing.h"
#include "document/document.h"
#include "tests/content/text/text_page.h"

namespace vern::test {
namespace {

using testing::IsEmpty;

// Listens in on a sheet's text server: D for each string drawn on the device context, B for each put into a bitmap.
class Spy {
public:
    explicit Spy(const Sheet& sheet) {
        real = *sheet.textServer;
        routes.clear();
        uprightOnly = false;
        sheet.textServer->showString = [](auto... arguments) -> KSBool {
            return note('D', !uprightOnly && real.showString(arguments...));
        };
        sheet.textServer->showToBitmap = [](auto... arguments) -> KSBool {
            const FixedMatrix& m = *std::get<const FixedMatrix*>(std::tuple(arguments...));
            return note('B', (!uprightOnly || (m.a == -m.d && m.a > 0)) && real.showToBitmap(arguments...));
        };
    }

    static inline std::string routes;
    static inline bool uprightOnly;

private:
    static bool note(char route, bool taken) {
        if (taken) routes += route;
        return taken;
    }

    static inline FSTextServerRec real;
};

using TextDrawingTest = TextPageTest;

TEST_F(TextDrawingTest, TakesTheRouteThatSuitsColourClipAndSize) {
    const struct {
        const char* content;
        uint16_t antialias, greek;
        const char *routes, *marks;
    } cases[] = {
        {"BT 10 10 Td (AA) Tj ET", 0, 0, "D", "10-15 000 20-25 000"},
        {"BT 15 10 Td [(A) -500 (A) 3300 (A)] TJ ET", 9, 9, "D", "7-12 000 15-20 000 30-35 000"},
        {"1 0 0 rg BT 10 10 Td (AA) Tj ET", 0, 0, "B", "10-15 f00 20-25 f00"},
        {"1 0 1 0 k BT 10 10 Td (A) Tj ET", 0, 0, "B", "10-15 0f0"},
        {"12 0 10 50 re W n BT 10 10 Td (AA) Tj ET", 0, 0, "B", "12-15 000 20-22 000"},
        {"BT 200 10 Td (A) Tj ET", 0, 0, "", ""},
        {"BT 10 10 Td 3 Tr (A) Tj 8 Tr (A) Tj 0 Tr (A) Tj ET", 0, 0, "D", "30-35 000"},
        // Smooth: a half and a quarter of a pixel at the edges.
        {"BT 10.5 10 Td (A) Tj 10.25 0 Td (A) Tj ET", 10, 0, "BB",
         "10-11 444 11-15 000 15-16 444 20-21 888 21-25 000 25-26 111"},
        // Greeked: a bar, of which a lone space has none.
        {"BT 10 10 Td (AA) Tj ( ) Tj 1 0 0 rg [(A) -1000 (A)] TJ ET", 0, 10, "", "10-30 999 40-70 f00"},
        {"BT 0 0 1 RG 1 Tr 1 0 1 1 10 10 Tm (AA) Tj ET", 0, 30, "", "12-13 77f 13-32 00f 32-33 77f"},
        // Stroked, and filled first.
        {"2 w 0 0 1 RG 1 0 0 rg BT /F 10 Tf 10 10 Td 1 Tr (A) Tj 2 Tr (A) Tj ET", 0, 0, "B",
         "9-11 00f 14-16 00f 19-21 00f 21-24 f00 24-26 00f"},
        // As a clip, which is all the strings together, and is never greeked.
        {"q BT 7 Tr 10 10 Td (A) Tj /F 20 Tf [-500 (A)] TJ ET 0 1 0 rg 0 0 99 99 re f Q 90 0 5 50 re f", 50, 50, "BB",
         "10-15 0f0 30-40 0f0 90-95 000"},
        {"BT 7 Tr 200 10 Td (A) Tj ET 0 0 99 99 re f", 0, 0, "", ""},
    };
    for (const auto& [content, antialias, greek, routes, marks] : cases) {
        PDPrefSetAntialiasLevel(antialias);
        PDPrefSetGreekLevel(greek);
        const Sheet sheet;
        const Spy spy(sheet);
        sheet.draw(pageOf(squaresFile(std::string("BT /F 10 Tf ET ") + content)));
        EXPECT_EQ(Spy::routes, routes) << content;
        EXPECT_EQ(marksOn(sheet, 12), marks) << content;
    }
}

// A's ink rises to 15, above a clip that ends at 14. Its box of a quarter em stops at 12.5, wholly inside that clip;
// it is not drawn on the device context unclipped, but in a bitmap that the clip cuts.
TEST_F(TextDrawingTest, GlyphsThatReachBeyondTheirBoxStayInsideTheClip) {
    const struct {
        const char *box, *clip, *routes;
    } cases[] = {
        {"0 0 1000 1000", "0 0 99 14 re W n", "B"},
        // Drawn again once the first bitmap showed that the glyph reaches beyond what was known.
        {"0 0 1000 250", "0 0 99 14 re W n", "BB"},
        {"0 0 1000 250", "1 0 m 99 0 l 99 14 l 0 14 l 0 1 l h W n", "BB"},
    };
    for (const auto& [box, clip, routes] : cases) {
        const Sheet sheet;
        const Spy spy(sheet);
        sheet.draw(pageOf(squaresFile(std::string(clip) + " BT /F 10 Tf 10 10 Td (A) Tj ET", "", box)));
        SCOPED_TRACE(testing::Message() << box << " under " << clip);
        EXPECT_EQ(Spy::routes, routes);
        EXPECT_EQ(marksOn(sheet, 13), "10-15 000");
        EXPECT_EQ(marksOn(sheet, 14), "");
    }
}

TEST_F(TextDrawingTest, ReducesEachCellByItsNumberOfSamples) {
    constexpr uint8_t kLevels[] = {0x00, 0x44, 0x77, 0x99, 0xBB, 0xDD, 0xEE, 0xFF, 0xFF};
    constexpr int kWidth = 256, kHeight = 3;
    std::vector<uint8_t> coverage(kWidth * (kHeight + 2));
    const content::Supersampler sampler(coverage.data(), {0, 0, kWidth, kHeight + 2}, kWidth);
    const content::InkBitmap samples = sampler.samples();
    const auto cellAt = [](int x, int y) { return uint8_t(x + 37 * y); };
    for (int y = 0; y < 2 * kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            samples.bits[y * samples.rowBytes + x / 2] |= (cellAt(x, y / 2) >> y % 2 * 4 & 15) << (x % 2 ? 0 : 4);
    }
    sampler.reduce();
    for (int y = 0; y < kHeight + 2; ++y) {
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(coverage[y * kWidth + x], y < kHeight ? kLevels[std::popcount(cellAt(x, y))] : 0)
                << x << "," << y;
    }
}

TEST_F(TextDrawingTest, StringsFarWiderThanThePage) {
    PDPrefSetAntialiasLevel(100);
    const std::string spaces(1200, ' '), more(5000, ' ');
    EXPECT_EQ(marksOf(textPage("(A" + more + "A) Tj")), "10-15 000");
    EXPECT_EQ(marksOf(textPage("-12000 0 Td (" + spaces + "A) Tj")), "10-15 000");
    // Too many codes for one run.
    EXPECT_EQ(marksOf(textPage("-10 Tc [(" + more + ") -1000 (A" + more + ") -1000 (A)] TJ")), "20-25 000 30-35 000");
}

TEST_F(TextDrawingTest, WhatTheServerWillNotTurnIsRenderedUprightAndTurned) {
    for (const std::string& text :
         {std::string("0 1 -1 0 50 10 Tm (A A) Tj"), std::string("-2 0 0 2 70 10 Tm (AA) Tj"),
          "(A A" + std::string(1500, ' ') + "A) Tj", std::string("/F 400 Tf -150 0 Td (A) Tj")}) {
        const PDPage page = textPage(text);
        const Sheet direct, turned;
        direct.draw(page);
        const Spy spy(turned);
        Spy::uprightOnly = true;
        turned.draw(page);
        EXPECT_THAT(marksOn(direct, 12), testing::Not(IsEmpty()));
        EXPECT_TRUE(turned.pixels() == direct.pixels()) << text.substr(0, 30) << ": " << marksOn(turned, 12);
    }
}

TEST_F(TextDrawingTest, HighlightsFollowThePagesCharacters) {
    // The invisible string counts. Of the ranges, one is empty and one begins inside another.
    const PDPage page = textPage("3 Tr (AA) Tj 0 Tr /F 20 Tf -10 0 Td [(A) -250 (AA)] TJ (AA) Tj",
                                 "/Annots [<< /Subtype /Link /Rect [0 0 1 1] /H /T /U true /C [1 0 0]"
                                 "            /Range [[2 0] [4 2] [5 1]] >>]");
    const Sheet sheet;
    sheet.drawSlice(content::holdContent(page).get(), 0);
    EXPECT_EQ(marksOn(sheet, 12), "0-10 000 25-35 000 45-55 f00 65-75 f00 85-95 000");
    EXPECT_THAT(marksOn(sheet, 7), testing::MatchesRegex("45-85 f[0-9a-f]{2}"));
}

TEST_F(TextDrawingTest, ASubstituteStandsInUntilTheProgramHasArrived) {
    const std::string file = squaresFile("BT /F 20 Tf 10 10 Td (A) Tj ET");
    ProgressiveFileSys& server = serve(file, ProgressiveFileSys::Kind::Progressive);
    const OwnedFile opened(server.open());
    server.deliver({0, int32_t(file.size())});
    const document::HeldDocument doc(PDDocOpenFromKSFile(opened.get(), nullptr, false));
    const PDPage page = PDDocAcquirePage(doc.get(), 0);

    EXPECT_THAT(marksOf(page), testing::AllOf(testing::Not(IsEmpty()), testing::Ne("10-20 000")));
    const PDFont font = content::holdContent(page)->driver.machine.resources.fonts.at(0).font;
    EXPECT_FALSE(PDFontWasExtracted(font));

    PDFontClearRef(font);
    PDFontGetRef(font);
    EXPECT_EQ(marksOf(page), "10-20 000");
}

}  // namespace
}  // namespace vern::test
