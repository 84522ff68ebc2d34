/*
 * Draws small pages made from content streams and checks single pixels, rectangles, logged errors
 * and raised codes. Most tests build a page with openPage or pageFile, draw it on a Sheet, and
 * read colours back with at(), which takes the coordinates the content uses. Extra objects given
 * to pageFile are numbered from 5, so resources refer to the first as 5 0 R. A Sheet keeps its
 * marks, so a test that compares drawings uses a new one for each.
 */
#include "content/highlights.h"
#include "content/resources.h"
#include "fonts/font_table.h"
#include "platform/graphics/graphics.h"
#include "support/atoms/atoms.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

using DrawingTest = PageTest;

TEST_F(DrawingTest, PathsColoursAndClips) {
    struct Case {
        const char* content;
        int x, y;
        uint32_t color;
    };
    // The snapped rule is 2 wide around 10.3, or 9.3 to 11.3, and must fill pixels 9 and 10 but
    // not 11. The dashes run from 0 to 10 and 20 to 30, so 15 falls in a gap. The stroke 8 wide on
    // the edge at 0 reaches from -4 to 4, so (0, 45) is black.
    const Case cases[] = {
        {"1 0 0 rg 0 1 0 RG 4 w 10 10 20 20 re B", 20, 20, Sheet::kRed},
        {"1 0 0 rg 0 1 0 RG 4 w 10 10 20 20 re B", 10, 20, Sheet::kGreen},
        // A rectangle runs counter-clockwise, so a clockwise path inside it is a hole.
        {"0 0 90 90 re 20 20 m 20 40 l 40 40 l 40 20 l f", 30, 30, Sheet::kWhite},
        {"0 0 90 90 re 20 20 20 20 re f", 30, 30, Sheet::kBlack},
        {"0 0 90 90 re 20 20 20 20 re f*", 30, 30, Sheet::kWhite},
        {"0 0 20 20 re W n 0 0 90 90 re f", 30, 30, Sheet::kWhite},
        {"q 0 0 20 20 re W n 1 0 0 rg Q 0 0 90 90 re f", 30, 30, Sheet::kBlack},
        // A clip to the printable area of the paper is ignored.
        {"30 30 552 732 re W n 0 0 90 90 re f", 5, 5, Sheet::kBlack},
        {"40 40 532 712 re W n 0 0 90 90 re f", 5, 5, Sheet::kWhite},
        // A rule is snapped to whole pixels.
        {"2 w 10.3 10 m 10.3 90 l h S", 9, 50, Sheet::kBlack},
        {"2 w 10.3 10 m 10.3 90 l h S", 11, 50, Sheet::kWhite},
        {"2 w [10 10] 0 d 0 50 m 90 50 l S", 15, 50, Sheet::kWhite},
        {"/Cal cs 0 1 0 sc 0 0 9 9 re f", 4, 4, Sheet::kGreen},
        // scn and SCN set a colour as sc and SC do, in any space but a pattern's.
        {"/DeviceRGB cs 0 0 1 scn 0 0 9 9 re f", 4, 4, Sheet::kBlue},
        {"1 0 0 rg /DeviceRGB CS 0 0 1 SCN 8 w 0 50 m 90 50 l S", 45, 50, Sheet::kBlue},
        {"1 0 0 RG /RGB cs 0 1 0 scn /Gray CS 0 SCN 8 w 0 0 90 90 re B", 45, 45, Sheet::kGreen},
        {"1 0 0 RG /RGB cs 0 1 0 scn /Gray CS 0 SCN 8 w 0 0 90 90 re B", 0, 45, Sheet::kBlack},
        {"0 0 1 rg /Pattern cs /P scn 0 0 9 9 re f", 4, 4, Sheet::kBlue},
        {"0 0 1 rg /Tinted cs 1 0 0 /P scn 0 0 9 9 re f", 4, 4, Sheet::kBlue},
        {"/Tinted cs 1 0 0 rg 0 0 1 scn 0 0 9 9 re f", 4, 4, Sheet::kBlue},
    };
    // The cell would paint in the initial black, so blue at (4, 4) shows that selecting the
    // pattern leaves the earlier fill colour in use. With /Tinted, the components 1 0 0 before the
    // name must not turn it red either.
    const std::string pattern = PdfBuilder::stream("/PatternType 1 /PaintType 1 /TilingType 1", "0 0 1 1 re f");
    for (const Case& c : cases) {
        const Sheet sheet;
        sheet.draw(pageOf(pageFile(c.content,
                                   "/ColorSpace << /Cal [/CalRGB << /WhitePoint [0.95 1 1.09] >>] /RGB /DeviceRGB"
                                   " /Gray [/DeviceGray] /Tinted [/Pattern /DeviceRGB] >> /Pattern << /P 5 0 R >>",
                                   {pattern})));
        EXPECT_EQ(sheet.at(c.x, c.y), c.color) << c.content;
    }
}

TEST_F(DrawingTest, ThePortIsLeftAsItWasFound) {
    const Sheet sheet;
    // Ends with two saves open, the scale doubled and a clip of one unit.
    sheet.draw(openPage("2 0 0 2 0 0 cm q 0 0 1 1 re W n q"));
    // Here the clip is set outside any save, and Q has nothing to restore, so drawing stops with
    // an error.
    EXPECT_RAISES(ContentError::UnbalancedState, sheet.draw(openPage("0 0 1 1 re W n Q")));
    EXPECT_EQ(graphics::GFGetSaveLevel(sheet.port), 0);
    // A clip left over would hide this square, and a scale left over would move it to 100, so (55,
    // 55) would stay white in both cases.
    sheet.draw(openPage("50 50 9 9 re f"));
    EXPECT_EQ(sheet.at(55, 55), Sheet::kBlack);
}

TEST_F(DrawingTest, ErasingAndUpdateRectangles) {
    const PDPage page = openPage("0 0 9 9 re f 50 50 9 9 re f", "", "/CropBox [0 0 80 80]");
    const Sheet sheet;
    // Red marks what nothing has touched, and so sets it apart from what was erased to white.
    VernDCClear(sheet.dc, 255, 0, 0);
    const FixedRect corner = toFixedRect({0, 0, 20, 20});
    // Erasing covers the crop box, up to 80, but marks appear only inside the update rectangle. So
    // the square at 50 is missing on white, and (90, 90) is still red.
    PDPageDrawContents(page, sheet.port, nullptr, kFixedOne, kPDDrawEraseFirst, &corner, nullptr, nullptr);
    EXPECT_EQ(sheet.at(4, 4), Sheet::kBlack);
    EXPECT_EQ(sheet.at(55, 55), Sheet::kWhite);
    EXPECT_EQ(sheet.at(90, 90), Sheet::kRed);

    const Sheet plain;
    PDPageDrawContentsToWindow(page, nullptr, plain.dc, /*noTextRaster=*/true, &kIdentityMatrix, nullptr, nullptr,
                               nullptr);
    EXPECT_EQ(plain.at(55, 55), Sheet::kBlack);
}

TEST_F(DrawingTest, TheContentBoxLeavesOutWhiteMarks) {
    FixedRect box;
    // The line runs from (110, 10) to (120, 30) once moved by 100. The expected box is that, grown
    // by the line width of 2 on each side. The white square would have stretched it to 500.
    PDPageGetBBox(openPage("1 g 0 0 500 500 re f 0 g 2 w 1 0 0 1 100 0 cm 10 10 m 20 30 l S"), &box);
    EXPECT_EQ(box, toFixedRect({108, 8, 122, 32}));
}

// Form A's matrix moves its square to x 20 to 29, painted in the page's red. A then turns green
// and draws B, whose square lands 20 further on, at 40. The page's own square after A must be red
// again, as the form's colour ends with the form.
TEST_F(DrawingTest, FormsInheritTheStateAndKeepTheirOwn) {
    const PDPage page =
        pageOf(pageFile("1 0 0 rg /A Do 0 20 9 9 re f 1 0 0 1 0 40 cm /A Do", "/XObject << /A 5 0 R /B 6 0 R >>",
                        {form("0 0 9 9 re f 0 1 0 rg /B Do", "/Matrix [1 0 0 1 20 0]"), form("20 0 9 9 re f")}));
    const Sheet sheet;
    sheet.draw(page);
    EXPECT_EQ(sheet.at(24, 4), Sheet::kRed);
    EXPECT_EQ(sheet.at(44, 44), Sheet::kGreen);
    EXPECT_EQ(sheet.at(4, 24), Sheet::kRed);

    const PDContent content = PDPageAcquireContent(page);
    FixedRect rects[2], beyond;
    // With no array the call only counts. The two uses of A count, and B, which is drawn inside A,
    // does not.
    EXPECT_EQ(PDContentGetXObjectRects(content, nullptr), 2);
    PDContentGetXObjectRects(content, rects);
    // The second use begins at x 20 from the form's matrix and y 40 from the page's cm.
    EXPECT_EQ(rects[1], toFixedRect({20, 40, 120, 140}));
    // Index 2 is one past the last use and gives an empty rectangle.
    PDContentGetXObjectRect(content, 2, &beyond);
    EXPECT_EQ(beyond, FixedRect{});

    const Sheet limited;
    // Index 0 draws the first use of A alone, so the place of the second, 40 higher, stays white.
    EXPECT_TRUE(PDContentDrawForXObject(content, 0, limited.port, nullptr, kFixedOne, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(limited.at(24, 4), Sheet::kRed);
    EXPECT_EQ(limited.at(24, 44), Sheet::kWhite);
    PDContentRelease(content);
}

// The blue square at 0 is painted after the form and on top of it, so the pass for XObjects must
// paint it again or the form would hide it. The one at 80 touches no form and belongs to the first
// pass only.
TEST_F(DrawingTest, XObjectsCanBeDrawnAfterTheRest) {
    const PDPage page = pageOf(pageFile("/A Do 0 0 1 rg 0 0 5 5 re f 80 80 9 9 re f", "/XObject << /A 5 0 R >>",
                                        {PdfBuilder::stream("/Subtype /Form /BBox [0 0 20 20]", "0 0 20 20 re f")}));
    const Sheet first, second;
    first.draw(page, kPDDrawSkipXObjects);
    EXPECT_EQ(std::tuple(first.at(10, 10), first.at(84, 84)), std::tuple(Sheet::kWhite, Sheet::kBlue));
    second.draw(page, kPDDrawOnlyXObjects);
    EXPECT_EQ(std::tuple(second.at(10, 10), second.at(2, 2), second.at(84, 84)),
              std::tuple(Sheet::kBlack, Sheet::kBlue, Sheet::kWhite));
}

// An image that cannot be decoded leaves a hole that the host must hear of, but the rest of the page stays drawn.
TEST_F(DrawingTest, APageWithAnUndecodableImageIsStillDrawnAndSaysSo) {
    const std::string image = PdfBuilder::stream(
        "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode", "x");
    // The unknown operator foo comes before the image, yet the error the page reports is the
    // image's.
    const PDPage page = pageOf(pageFile("foo 0 0 1 rg 0 0 5 5 re f /I Do", "/XObject << /I 5 0 R >>", {image}));
    // The second pass draws the same page again, and must give the same marks and the same error.
    for (int pass = 0; pass < 2; ++pass) {
        const Sheet sheet;
        sheet.draw(page);
        EXPECT_EQ(sheet.at(2, 2), Sheet::kBlue) << pass;
        EXPECT_EQ(PDPageGetError(page), kContentErrorUnknownImageFilter) << pass;
    }
}

TEST_F(DrawingTest, ThousandsOfImages) {
    std::string content;
    // Images of one unit fill rows of 100. The last, number 2999, is at (99, 29), so its pixel
    // shows that drawing got to the end.
    for (int index = 0; index < 3000; ++index)
        content += "q 1 0 0 1 " + std::to_string(index % 100) + " " + std::to_string(index / 100) + " cm /I Do Q ";
    const std::string image = PdfBuilder::stream(
        "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /AHx", "0000FF>");
    const Sheet sheet;
    sheet.draw(pageOf(pageFile(content, "/XObject << /I 5 0 R >>", {image})));
    EXPECT_EQ(sheet.at(99, 29), Sheet::kBlue);
}

TEST_F(DrawingTest, ADefaultSpaceCountsOnlyWhenColourIsCalibrated) {
    const PDPage page = openPage("0.5 g 0 0 9 9 re f",
                                 "/ColorSpace << /DefaultGray [/CalGray << /WhitePoint [0.95 1 1.09] /Gamma 4 >>] >>");
    // The preference changes between the two drawings, so the plain one has to come first. Gamma 4
    // turns 0.5 into 0.5 to the fourth power, 0.0625, which is far darker than the plain middle
    // grey.
    const Sheet plain, calibrated;
    plain.draw(page);
    PDPrefSetCalColor(true);
    calibrated.draw(page);
    EXPECT_EQ(plain.at(4, 4), 0x808080U);
    EXPECT_LT(calibrated.at(4, 4), 0x606060U);
}

// /Gone is not in the resources and /Bad is a number, so both fall back to Helvetica, while /C
// keeps its Courier. That makes two rectangles for Helvetica, not three.
TEST_F(DrawingTest, AMissingFontIsHelvetica) {
    const PDPage page = openPage("BT /Gone 10 Tf 20 30 Td (a) Tj /C 10 Tf (b) Tj /Bad 10 Tf [(c)] TJ ET",
                                 "/Font << /C << /Subtype /Type1 /BaseFont /Courier >> /Bad 7 >>");
    const PDContent content = PDPageAcquireContent(page);
    EXPECT_EQ(PDContentGetNumXObjects(content), 0);
    const PDFont helvetica = &fonts::fontTable(PDPageGetDoc(page))[0];
    EXPECT_EQ(helvetica->nameText(), "Helvetica");
    FixedRect rects[2];
    EXPECT_EQ(PDContentGetTextRectsForFont(content, helvetica, nullptr), 2);
    PDContentGetTextRectsForFont(content, helvetica, rects);
    EXPECT_TRUE(FixedPointInFixedRect(intToFixed(22), intToFixed(32), &rects[0]));
    // The c follows the a and the b: 20 plus about 5.6 for a Helvetica a and 6 for a Courier b
    // puts it near 31.6.
    EXPECT_GT(rects[1].left, intToFixed(25));
    EXPECT_EQ(firstLogged(page).first, codeOf(ContentError::FontNotInResources));
    PDContentRelease(content);
}

// A range is a start and a length, so [3 2] covers 3 to 4 and [20 5] covers 20 to 24. The repeated
// range counts once, the empty [9 0] not at all, and the number 7 and the /H /I link add nothing.
TEST_F(DrawingTest, HighlightsComeFromTheAnnotations) {
    const std::string link = "<< /Subtype /Link /Rect [0 0 1 1] ";
    const PDPage page = openPage("", "",
                                 "/Annots [" + link + "/H /T /U true /C [1 0 0] /Range [[3 2] [3 2] [9 0]] >> 7 " +
                                     link + "/H /I /Range [[1 1]] >> " + link + "/H /T /Range [[20 5]] >>]");
    const PDContent content = PDPageAcquireContent(page);
    // Drawing twice must not list the highlights twice.
    for (int pass = 0; pass < 2; ++pass) Sheet().drawSlice(content, 0);
    PDContentRelease(content);

    std::vector<std::tuple<int, int, bool, Fixed>> found;
    for (const auto& h : *content::highlightsOf(page))
        found.emplace_back(h.first, h.last, h.underline, h.components[0]);
    EXPECT_EQ(found, (decltype(found){{3, 4, true, kFixedOne}, {20, 24, false, 0}}));
}

TEST_F(DrawingTest, ContentThatRefersToItselfEnds) {
    const auto draw = [&](const std::string& content, const std::string& resources,
                          const std::vector<std::string>& objects) {
        return raisedBy([&] { Sheet().draw(pageOf(pageFile(content, resources, objects))); });
    };
    const std::string twoForms = "/XObject << /A 5 0 R /B 6 0 R >>";
    // A form that comes back to itself through another, and one that leaves a q open, both raise
    // BadForm. A pattern cell that selects its own pattern raises nothing.
    EXPECT_EQ(draw("/A Do", twoForms, {form("/B Do"), form("/A Do")}), codeOf(ContentError::BadForm));
    EXPECT_EQ(draw("/A Do", twoForms, {form("q")}), codeOf(ContentError::BadForm));
    EXPECT_EQ(draw("/P scn", "/Pattern << /P 5 0 R >>",
                   {PdfBuilder::stream("/PatternType 1 /PaintType 1 /TilingType 1", "/P scn")}),
              0U);

    // Thirty forms, each drawing the next twice.
    std::string names;
    std::vector<std::string> forms;
    for (int index = 0; index < 30; ++index) {
        // Uses double at each step, so drawing in full would run the last form 2 to the power 29
        // times, over 500 million. No form contains itself, so only a limit on the work can end
        // this early, with AlreadyRunning.
        const std::string next = index < 29 ? "/F" + std::to_string(index + 1) + " Do " : "";
        names += "/F" + std::to_string(index) + " " + PdfBuilder::ref(5 + index) + " ";
        forms.push_back(form(next + next));
    }
    EXPECT_EQ(draw("/F0 Do", "/XObject << " + names + ">>", forms), codeOf(ContentError::AlreadyRunning));
}

TEST_F(DrawingTest, ResourcesAreInheritedByCategory) {
    // The two dictionaries are each other's parent, so a search that only followed /Parent would
    // go round for ever.
    const PDPage page = pageOf(pageFile("", "",
                                        {"<< /Parent 6 0 R /Resources << /Font << >> >> >>",
                                         "<< /Parent 5 0 R /Resources << /Font << /A 1 >> /XObject << /A 2 >> >> >>"},
                                        "/Ring 5 0 R"));
    const auto find = [&](KSAtom category) {
        return content::PDDictGetInheritedResource(OvoDictGet(PDPageGetOvoObj(page), intern("Ring")), category,
                                                   "A"_atom);
    };
    // The first dictionary has no /XObject, so the parent's is used. Its /Font is empty but
    // present, which ends the search there and hides the parent's A. Nobody has /Pattern, so that
    // search must end by itself after the ring.
    EXPECT_EQ(OvoIntegerValue(find("XObject"_atom)), 2);
    EXPECT_EQ(OvoObjGetType(find("Font"_atom)), OvoNull);
    EXPECT_EQ(OvoObjGetType(find("Pattern"_atom)), OvoNull);
}

}  // namespace
}  // namespace vern::test
