/*
 * Draws text in a Type 3 font whose glyph b varies from test to test, and compares one row of
 * pixels, the font's box and the errors. The tests cover colour, a box learnt from the glyphs,
 * faulty procedures, a late file and failed allocations. Several of them draw again after a
 * failure or a release of memory, since nothing left behind may change the result.
 */
#include "content/text/type3.h"

#include "content/page_content.h"
#include "document/page.h"
#include "support/files/errors.h"
#include "support/memory/callbacks.h"
#include "tests/common/limits.h"
#include "tests/content/text/text_page.h"

namespace vern::test {
namespace {

using namespace content;

class Type3Test : public TextPageTest {
protected:
    static constexpr char kSquare[] = "8 0 0 0 4 4 d1 0 1 0 rg 0 0 4 4 re f";
    static constexpr char kMatrix[] = "/FontMatrix [.125 0 0 .125 0 0] ";

    // /T has 8 units to the em. Code a is a square of 4, b is `glyph`, and c has a name but no procedure.
    static std::string fileWith(const std::string& content, const std::string& glyph = kSquare,
                                const std::string& entries = kMatrix + std::string("/FontBBox [0 0 8 8]")) {
        // Objects are numbered from 5: the font, a's procedure, a filler of 20000 spaces between
        // the two glyph streams, and b's procedure as 8.
        return pageFile(
            content, "/Font << /T 5 0 R /H << /Subtype /Type1 /BaseFont /Helvetica >> >>",
            {"<< /Subtype /Type3 /Name /T /FirstChar 97 /LastChar 99 /Widths [8 8 8] " + entries +
                 " /Encoding << /Differences [97 /a /b /c] >> /CharProcs << /a 6 0 R /b 8 0 R >> >>",
             PdfBuilder::stream("", kSquare), "(" + std::string(20000, ' ') + ")", PdfBuilder::stream("", glyph)});
    }
    static std::string shows(const std::string& codes) { return "BT /T 16 Tf 10 10 Td (" + codes + ") Tj ET"; }

    static PDFont fontOf(PDPage page) { return holdContent(page)->driver.machine.resources.fonts.at(0).font; }
};

TEST_F(Type3Test, GlyphsTakeTheTextsColourUnlessTheyHaveTheirOwn) {
    // At 16 points a glyph unit is 2 points and a width of 8 advances 16. The glyphs start at 10,
    // 26, 42 and 58: a is 8 points wide and red because d1 makes it ignore its own green, c leaves
    // a gap, and b after d0 keeps its blue.
    const PDPage page = pageOf(fileWith("1 0 0 rg " + shows("acba"), "8 0 d0 0 0 1 rg 0 0 2 4 re f"));
    const std::string expected = "10-18 f00 42-46 00f 58-66 f00";
    EXPECT_EQ(marksOf(page), expected);
    EXPECT_EQ(Type3Glyphs(*fontOf(page)).count(), 2U);

    while (MemInvokeClientCallbacks(INT32_MAX)) continue;
    // The memory callbacks have run until they returned zero, so this drawing has to do without
    // what they released.
    EXPECT_EQ(marksOf(page), expected);
}

TEST_F(Type3Test, AnEmptyBoxIsLearntInGlyphSpace) {
    const PDPage page = pageOf(fileWith("2 0 0 2 -10 -10 cm " + shows("b"), "8 0 d0 1 g 1 1 8 8 re f",
                                        kMatrix + std::string("/FontBBox [0 0 0 0]")));
    PDPageParseContents(page);
    // The square covers 1 to 9 units and the learnt box -1 to 11, stored as -1/8 to 11/8 after
    // /FontMatrix. Neither the page's scale of 2 nor the 16 points enters into it.
    EXPECT_EQ(fontOf(page)->box, (FixedRect{-kFixedOne / 8, 11 * kFixedOne / 8, 11 * kFixedOne / 8, -kFixedOne / 8}));
}

TEST_F(Type3Test, FaultyFontsAndGlyphs) {
    const std::string emptyBox = kMatrix + std::string("/FontBBox [0 0 0 0]");
    // Glyph b paints its rectangle and then shows a string that begins with b itself. The
    // rectangle stays, and the inner a, which would start at 42, is not drawn.
    const std::string showsItself = "8 0 d0 0 0 2 4 re f BT /T 8 Tf (bab) Tj ET";
    const struct {
        std::string file;
        ContentError error;
        const char* marks;
    } cases[] = {
        {fileWith(shows("ab"), showsItself), ContentError::AlreadyRunning, "10-18 000 26-30 000"},
        {fileWith(shows("ab"), showsItself, emptyBox), ContentError::AlreadyRunning, "10-18 000 26-30 000"},
        {fileWith(shows("ab") + " 50 0 5 50 re f", "8 0 d0 re"), ContentError::BadType3Font, "50-55 000"},
        {fileWith(shows("a"), kSquare, "/FontBBox [0 0 8 8] /FontMatrix 1"), ContentError::BadType3Font, ""},
        {fileWith(shows("ab"), "8 0 d0 q"), ContentError::UnbalancedState, ""},
    };
    for (const auto& [file, error, marks] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << codeOf(error) << " " << marks);
        const PDPage page = pageOf(file);
        const Sheet sheet;
        const KSErrorCode raised = raisedBy([&] { sheet.draw(page); });
        EXPECT_EQ(raised ? raised : page->doc.errors.entries().back().code, codeOf(error));
        EXPECT_EQ(marksOn(sheet, 12), marks);
        EXPECT_EQ(graphics::GFGetSaveLevel(sheet.port), 0);
    }
}

TEST_F(Type3Test, AGlyphThatHasNotArrivedIsTriedAgain) {
    const PDPage page = pageOf(fileWith(shows("ab")));
    // Parsing comes before the fault is set, so that Busy strikes while drawing.
    PDPageParseContents(page);
    lastFile().failAt(1, codeOf(FileError::Busy));
    const KSErrorCode raised = raisedBy([&] { Sheet().draw(page); });
    EXPECT_EQ(raised, codeOf(FileError::Busy));
    // The failed attempt must not be remembered as an empty glyph.
    EXPECT_EQ(marksOf(page), "10-18 000 26-34 000");
}

TEST_F(Type3Test, TextSurvivesAnyFailedAllocation) {
    const std::string file =
        fileWith(shows("ab") + " BT /H 30 Tf 6 Tr [(A) 9 (B)] TJ ET", "8 0 d0 BT /H 8 Tf (x) Tj ET");
    const Sheet expected;
    expected.draw(pageOf(file));
    // Each round allows one more allocation to succeed, with a newly opened document so that
    // nothing is left over from the round before. The loop ends with the first round that neither
    // raises nor logs an error, and only that one must match the expected pixels.
    for (uint64_t successes = 0, failed = 1; failed; ++successes) {
        const PDDoc doc = open(file);
        const PDPage page = PDDocAcquirePage(doc, 0);
        const Sheet sheet;
        failed = raisedBy([&] {
            // Lives only inside the lambda, so opening the document and the checks afterwards can
            // allocate normally.
            const FailingAllocations failing(successes);
            sheet.draw(page);
        });
        failed |= PDDocGetNumErrors(doc);
        EXPECT_EQ(graphics::GFGetSaveLevel(sheet.port), 0);
        EXPECT_TRUE(failed || sheet.pixels() == expected.pixels()) << successes;
        PDDocClose(doc);
    }
}

}  // namespace
}  // namespace vern::test
