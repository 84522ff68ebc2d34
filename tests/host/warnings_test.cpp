// What vern says of the parts of a page that the library passes over: each once, and only when something is lost.
#include <gmock/gmock.h>

#include <sstream>
#include <string_view>
#include <vector>

#include "tests/common/filters.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/qpdf.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

using testing::HasSubstr;

std::vector<std::string> warningsIn(const std::string& err) {
    std::vector<std::string> warnings;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("warning:") != line.npos) warnings.push_back(line);
    }
    return warnings;
}

// Two pages that share their content and their resources, so what is told of the first is not told again.
std::string twoPages(const std::string& content, const std::string& resources, const std::string& pageEntries = "",
                     const std::vector<std::string>& objects = {}) {
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 100] >>");
    for (int page = 0; page < 2; ++page)
        pdf.add("<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 6 0 R " + pageEntries + " >>");
    pdf.add("<< " + resources + " >>");
    pdf.addStream("", content);
    for (const std::string& object : objects) pdf.add(object);  // from 7 on
    return pdf.finish();
}

std::string imageWith(const std::string& entries) {
    return PdfBuilder::stream(
        "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray " + entries, "\x80");
}
const std::string kImage = imageWith("");
const std::string kMask = PdfBuilder::stream("/Subtype /Image /Width 1 /Height 1 /ImageMask true", "\x80");
const std::string kOwnCodes = "/Flags 4 /FontBBox [0 0 900 900] /ItalicAngle 0 /Ascent 900 /Descent 0 /StemV 80";

struct Case {
    const char* what;
    std::string content, resources, pageEntries;
    std::vector<std::string> objects;
    const char* warning;  // none if empty
};

const Case kCases[] = {
    {"soft mask",
     "/G gs",
     "/ExtGState << /G << /SMask << /S /Luminosity /G 7 0 R >> >> >>",
     "",
     {kImage},
     "the graphics state G asks for transparency (a soft mask), which is not drawn: the page is painted opaque"},
    {"opacity", "/G gs 0 0 9 9 re f", "/ExtGState << /G << /CA 1 /ca 0.5 >> >>", "", {}, "(an opacity below 1)"},
    {"blend mode", "/G gs", "/ExtGState << /G << /BM [/Screen /Normal] >> >>", "", {}, "(the blend mode Screen)"},
    {"opaque",
     "/G gs /H gs",
     "/ExtGState << /G << /SMask /None /CA 1 /ca 1.0 /BM /Normal >> /H << /BM [/Compatible] >> >>",
     "",
     {},
     ""},
    {"line style",
     "/G gs 0 0 m 9 9 l S",
     "/ExtGState << /G << /Type /ExtGState /LW 3 /D [[1 2] 0] /LC 1 >> >>",
     "",
     {},
     "the graphics state G sets a line width, a line cap and a dash, which are not applied"},
    {"a font",
     "/G gs",
     "/ExtGState << /G << /Font [8 0 R 9] >> >>",
     "",
     {PdfBuilder::stream("", ""), "<< /Subtype /Type1 /BaseFont /Courier >>"},
     "the graphics state G sets a font, which is not applied"},
    {"what changes nothing on screen",
     "/G gs",
     "/ExtGState << /G << /TR /Identity /BG /Default /UCR /Default /HT /Default /SA true /FL 1 /RI /Perceptual /OP "
     "true /op true /OPM 1 >> >>",
     "",
     {},
     ""},
    {"soft-masked image",
     "/Im Do",
     "/XObject << /Im 7 0 R >>",
     "",
     {imageWith("/SMask 8 0 R"), kImage},
     "the image Im has a soft mask (SMask), which is not read: it is drawn as an opaque box"},
    {"stencil-masked image",
     "/Im Do",
     "/XObject << /Im 7 0 R >>",
     "",
     {imageWith("/Mask 8 0 R"), kMask},
     "the image Im has a stencil mask (Mask)"},
    {"colour-key mask",
     "/Im Do",
     "/XObject << /Im 7 0 R >>",
     "",
     {imageWith("/Mask [0 9]")},
     "the image Im has a colour-key mask (Mask), which is not read: it is drawn as an opaque box"},
    {"losses that the content does not use",
     "/Im Do /Fm Do 0 0 9 9 re f",
     "/ExtGState << /G << /ca 0.5 /LW 2 >> >> /Shading << /Sh << /ShadingType 2 >> >> /Pattern << /P << "
     "/PatternType 2 /Shading << /ShadingType 2 >> >> >> /Font << /W << /Subtype /Type0 /BaseFont /Wide /Encoding "
     "/Identity-H /DescendantFonts [] >> >> /XObject << /Im 7 0 R /Fm 8 0 R /Masked 9 0 R >>",
     "",
     {kImage,
      PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "/Tag << /S (/G gs /Sh sh) >> BDC EMC % /W 9 Tf /P scn"),
      imageWith("/SMask 7 0 R")},
     ""},
    {"appearance",
     "",
     "",
     "/Annots [<< /Subtype /Widget /Rect [0 0 9 9] /AP << /N 7 0 R >> >>]",
     {PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f")},
     "the Widget annotations have appearances of their own, which are not drawn"},
    {"hidden, or no appearance",
     "",
     "",
     "/Annots [<< /Subtype /Widget /F 2 /Rect [0 0 9 9] /AP << /N 7 0 R >> >> << /Subtype /Link /Rect [0 0 9 9] >>]",
     {PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f")},
     ""},
    {"shading", "/Sh sh", "/Shading << /Sh << /ShadingType 2 >> >>", "", {}, "the shading Sh is not drawn"},
    {"shading pattern",
     "/Pattern cs /P scn 0 0 9 9 re f",
     "/Pattern << /P << /PatternType 2 /Shading << /ShadingType 2 >> >> >>",
     "",
     {},
     "the pattern P is not painted"},
};

TEST(Warnings, NameEachLossOnceWithTheFirstPageWhereItIsSeen) {
    for (const Case& test : kCases) {
        const Outcome run =
            runVern("render --dpi 9 -o -", twoPages(test.content, test.resources, test.pageEntries, test.objects));
        EXPECT_EQ(run.status, 0) << test.what << run.err;
        const std::vector<std::string> warnings = warningsIn(run.err);
        if (*test.warning == '\0') {
            EXPECT_THAT(warnings, testing::IsEmpty()) << test.what;
        } else {
            EXPECT_THAT(warnings, testing::ElementsAre(
                                      testing::AllOf(HasSubstr("in.pdf: page 1: warning: "), HasSubstr(test.warning))))
                << test.what;
        }
    }
}

// The office suite gives each transparent shape a graphics state of its own, each shadow a soft-masked image and each
// gradient a shading, in resources that all pages share: each kind of loss is told once, whichever resource shows it
// first. C sets the fill opacity again before anything is painted, so it is C's that the images are drawn in.
TEST(Warnings, TellEachKindOfTransparencyMaskAndShadingOnce) {
    const Outcome run = runVern(
        "render --dpi 9 -o -",
        twoPages("/A gs /B gs /C gs /Ia Do /Ib Do /Ic Do /S sh /T sh",
                 "/ExtGState << /A << /ca 0.5 >> /B << /CA 0.2 >> /C << /ca 0.5 /BM /Multiply >> >> "
                 "/XObject << /Ia 7 0 R /Ib 8 0 R /Ic 9 0 R >> "
                 "/Shading << /S << /ShadingType 2 >> /T << /ShadingType 3 >> >>",
                 "",
                 {imageWith("/SMask 10 0 R"), imageWith("/SMask 10 0 R"), imageWith("/Mask 11 0 R"), kImage, kMask}));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> warnings = warningsIn(run.err);
    EXPECT_EQ(warnings.size(), 4) << run.err;
    for (const char* told :
         {"an opacity below 1", "the blend mode Multiply", "soft mask (SMask)", "stencil mask (Mask)", "shading"})
        EXPECT_THAT(warnings, testing::Contains(HasSubstr(told)).Times(1)) << told << run.err;
}

// The same from the office suite: three slides, each with a shape seen through. See shapes.fodp.
TEST(Warnings, TellTheTransparencyOfAnOfficeDocumentOnce) {
    const std::string shapes = readDocument("shapes.pdf");
    ASSERT_NE(shapes.find("/ExtGState << /EGS11 12 0 R /EGS16 13 0 R /EGS5 14 0 R >>"), shapes.npos);
    const Outcome run = runVern("render --dpi 9 -o -", shapes);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(warningsIn(run.err), testing::Contains(HasSubstr("asks for transparency")).Times(1)) << run.err;
}

// A tile lost is not a gradient lost: Ghostscript writes shfill as a shading pattern over the whole page, which is
// painted in one colour, and that page must say so though a tiling pattern was told of before. See patterns.ps.
TEST(Warnings, TellAShadingPatternApartFromATilingOne) {
    const std::string patterns = readDocument("patterns.pdf");
    ASSERT_THAT(patterns, HasSubstr("/PatternType 2 /Shading"));
    for (const char* command : {"render --dpi 9 -o -", "print"}) {
        const Outcome run = runVern(command, patterns);
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_THAT(warningsIn(run.err),
                    testing::ElementsAre(
                        testing::AllOf(HasSubstr("page 1: warning: the pattern R7 is not painted: what it fills"),
                                       testing::Not(HasSubstr("shading"))),
                        HasSubstr("page 2: warning: the pattern R21 is not painted: it is a shading, and what it fills "
                                  "takes the colour set before it")))
            << command << run.err;
    }
}

// The library tells each kind of problem in a page's content once for the document, and a Separation told on the
// first page must not silence the DeviceN space of the second, whose colour is wrong too. Nor is that space's colour
// called malformed for not fitting the grey put in its place. See inks.ps.
TEST(Warnings, TellEachKindOfColourLossOnThePageThatHasIt) {
    const std::string inks = readDocument("inks.pdf");
    ASSERT_THAT(inks, HasSubstr("/DeviceN [ /Gold /Cyan ]"));
    for (const char* command : {"render --dpi 9 -o -", "print"}) {
        const Outcome run = runVern(command, inks);
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_THAT(warningsIn(run.err),
                    testing::ElementsAre(HasSubstr("page 1: warning: a Separation colour, whose tints are not "
                                                   "converted, is painted as a grey as dark as its tint"),
                                         HasSubstr("page 2: warning: a colour space is of an unknown kind (DeviceN)")))
            << command << run.err;
    }
}

// The letters of such a font are right only in its ToUnicode map: its words are wrong wherever they are used.
TEST(Warnings, NameAFontWhoseCodesAreItsOwnWhereverItsWordsAreUsed) {
    const std::string toUnicode = PdfBuilder::stream("", "/CIDInit /ProcSet findresource begin");
    const std::string ownCodes =
        "/Font << /T << /Subtype /TrueType /BaseFont /ABCDEF+Signs /ToUnicode 7 0 R"
        " /FirstChar 1 /LastChar 1 /Widths [600] /FontDescriptor << /FontName /ABCDEF+Signs " +
        kOwnCodes + " >> >> >>";
    const std::string content = "BT /T 9 Tf 9 9 Td <01> Tj ET";
    // Only words are lost, and only where they are copied or found.
    const struct {
        const char* command;
        bool copiesWords;
    } commands[] = {{"render --dpi 9 -o -", false},
                    {"text", true},
                    {"text --rtf", true},
                    {"find in.pdf x #", true},
                    {"print", false}};
    for (const auto& [command, copiesWords] : commands) {
        const Outcome run = runVern(command, twoPages(content, ownCodes, "", {toUnicode}));
        EXPECT_EQ(run.status, 0) << command << run.err;
        // Drawing it also says that the font is missing.
        EXPECT_THAT(warningsIn(run.err),
                    testing::Contains(HasSubstr("has codes of its own, whose letters only its ToUnicode map gives, "
                                                "which is not read: its words are copied and found as the wrong "
                                                "letters"))
                        .Times(copiesWords ? 1 : 0))
            << command;
        EXPECT_EQ(run.err.find("page 1: warning: the font ABCDEF+Signs (T) has codes") != run.err.npos, copiesWords)
            << command;
    }

    // Named codes, a Type 1 program that names its own, and a composite font, which is named for what it is.
    const std::string program = PdfBuilder::stream("/Length1 9 /Length2 0 /Length3 0", "%!FontType1");
    const std::string others[] = {
        "/Font << /L << /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /ToUnicode 7 0 R >> >>",
        "/Font << /E << /Subtype /Type1 /BaseFont /ABCDEF+Mine /ToUnicode 7 0 R /FontDescriptor << /FontName "
        "/ABCDEF+Mine /FontFile 8 0 R " +
            kOwnCodes + " >> >> >>",
        "/Font << /W << /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H /DescendantFonts [] /ToUnicode 7 0 R >> "
        ">>",
    };
    for (const std::string& fonts : others) {
        const Outcome run = runVern("text", twoPages("", fonts, "", {toUnicode, program}));
        EXPECT_EQ(run.status, 0) << fonts;
        EXPECT_THAT(run.err, testing::Not(HasSubstr("ToUnicode"))) << fonts;
    }
}

// pdfTeX's maths fonts name their glyphs "universal", "element", "alpha", which text cannot spell, so that "∀x ∈ ℕ"
// is copied as "8 x 2 N". See words-of-maths.tex: a page of text with ligatures, then two of maths.
TEST(Warnings, NameTheFontsWhoseGlyphsTheWordsCannotSpellOnce) {
    const std::string maths = readDocument("words-of-maths.pdf");
    for (const char* command : {"text", "find in.pdf x #"}) {
        const Outcome run = runVern(command, maths);
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_THAT(warningsIn(run.err),
                    testing::ElementsAre(testing::AllOf(
                        HasSubstr("in.pdf: page 2: warning: a font's glyphs have no letters in the text's character "
                                  "set, so its words are copied and found as the wrong letters ("),
                        HasSubstr("+CMSY10"), HasSubstr("+CMMI10"), testing::Not(HasSubstr("CMR10")))))
            << command << run.err;
    }
    EXPECT_THAT(runVern("text --pages 1", maths).err, testing::IsEmpty());
}

// A glyph is lost only where the page uses it, and its code does not stand for it.
TEST(Warnings, NameAGlyphThatTheWordsCannotSpellOnlyWhereItIsCopiedWrong) {
    const struct {
        const char* differences;
        const char* shown;
        bool isLost;
    } cases[] = {
        {"97 /alpha", "a", true},
        {"97 /alpha", "b", false},
        {"97 /fi /dotlessi /quoteright /endash /.notdef", "abcde", false},
        {"65 /a65 39 /quotesingle.alt", "A'", false},
        {"66 /a65", "B", true},
    };
    for (const auto& test : cases) {
        const std::string font = "/Font << /T << /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Differences [" +
                                 std::string(test.differences) + "] >> >> >>";
        const Outcome run =
            runVern("text", twoPages(std::string("BT /T 9 Tf 9 9 Td (") + test.shown + ") Tj ET", font));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(warningsIn(run.err).size(), test.isLost ? 1U : 0U) << test.differences << run.err;
    }
}

// The standard fonts of symbols, named bare, name no glyphs for the words to spell: their codes are copied as letters.
TEST(Warnings, NameTheStandardSymbolFontsWhereTheirCodesAreCopied) {
    const struct {
        const char* font;
        const char* shown;
        bool isLost;
    } cases[] = {
        {"Symbol", "a", true},
        {"ZapfDingbats", "3", true},
        {"Symbol", " ", false},
        {"Helvetica", "a", false},
    };
    for (const auto& test : cases) {
        const std::string font = "/Font << /S << /Subtype /Type1 /BaseFont /" + std::string(test.font) + " >> >>";
        const Outcome run =
            runVern("text", twoPages(std::string("BT /S 9 Tf 9 9 Td (") + test.shown + ") Tj ET", font));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(warningsIn(run.err).size(), test.isLost ? 1U : 0U) << test.font << run.err;
        if (test.isLost) {
            EXPECT_THAT(run.err, HasSubstr("(" + std::string(test.font) + ")"));
        }
    }
}

// The library finds the same loss in a font whose glyphs are named by its encoding: it is told of once.
TEST(Warnings, NameAFontWhoseLettersOnlyItsMapGivesOnceForBothCauses) {
    const std::string toUnicode = PdfBuilder::stream("", "/CIDInit /ProcSet findresource begin");
    const std::string greek =
        "/Font << /G << /Subtype /Type1 /BaseFont /Greek /ToUnicode 7 0 R /FirstChar 97 "
        "/LastChar 97 /Widths [600] /Encoding << /Differences [97 /alpha] >> /FontDescriptor << "
        "/FontName /Greek " +
        kOwnCodes + " >> >> >>";
    const Outcome run = runVern("text", twoPages("BT /G 9 Tf 9 9 Td (a) Tj ET", greek, "", {toUnicode}));
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(warningsIn(run.err), testing::Contains(HasSubstr("Greek")).Times(1)) << run.err;
}

// Each page tells every kind of problem that it has, however many kinds it has and whatever an earlier page told: the
// library's log holds three, and what comes after is read too.
TEST(Warnings, TellEveryKindOfProblemOnEachPageThatHasIt) {
    const auto twoPages = [](const std::string& first, const std::string& second) {
        PdfBuilder pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 100] >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 6 0 R >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /Resources 5 0 R /Contents 7 0 R >>");
        pdf.add("<< /Font << /C 8 0 R >> /XObject << /Im 10 0 R /Fm 11 0 R >> >>");
        pdf.addStream("", first);
        pdf.addStream("", second);
        pdf.add(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Cut /FirstChar 65 /LastChar 65 /Widths [600] /FontDescriptor "
            "<< /FontName /Cut /Flags 32 /FontBBox [0 0 900 900] /ItalicAngle 0 /StemV 80 /FontFile 9 0 R >> >>");
        pdf.addStream("/Length1 99 /Length2 0 /Length3 0", "%!FontType1-1.0: Cut");
        pdf.addStream("/Subtype /Image /Width 9 /Height 9 /BitsPerComponent 8 /ColorSpace /DeviceGray", "\x80");
        pdf.addStream("/Subtype /Form /BBox [0 0 9 9]", "frob 0 0 m 90000 9 l S");
        return pdf.finish();
    };
    // The parser reads a few dozen operands at a time, and the drawing of each batch follows it: the clamped number
    // comes after what is drawn before it.
    std::string padding;
    for (int count = 0; count < 40; ++count) padding += "0 0 m ";
    const std::string clamped = "0.001 0 0 0.001 0 0 cm 0 0 m 90000 90000 l S";
    const std::string cutFontOperatorAndShortImage = "frob BT /C 9 Tf 9 9 Td (A) Tj ET /Im Do " + padding;
    const std::string operatorAndMissingFontAndImage = "frob BT /Gone 9 Tf 9 9 Td (A) Tj ET /Absent Do " + padding;

    const char* const cut = "warning: the embedded program of font Cut";
    const char* const frob = "warning: an operator is not recognised (frob)";
    const char* const big = "warning: a number is larger than the library holds";
    struct Row {
        const char* what;
        std::string first, second;
        std::vector<std::string> told;  // each with its page
    };
    const Row rows[] = {
        {"a font cut short, an operator, a short image, a clamped number",
         cutFontOperatorAndShortImage + clamped,
         clamped,
         {std::string("page 1: ") + cut, std::string("page 1: ") + frob,
          "page 1: warning: an image has too little data", std::string("page 1: ") + big,
          std::string("page 2: ") + big}},
        {"an operator, a missing font and image, a clamped number",
         operatorAndMissingFontAndImage + clamped,
         "",
         {std::string("page 1: ") + frob, "page 1: warning: a font is missing from the page's resources (Gone)",
          "page 1: warning: an image or form is missing from the page's resources (Absent)",
          std::string("page 1: ") + big}},
        {"more than one unknown operator, told once on each page by the first's name",
         "frob 0 0 m 9 9 l S grob zz",
         "grob frob",
         {std::string("page 1: ") + frob, "page 2: warning: an operator is not recognised (grob)"}},
        {"a clamped number on each page",
         clamped,
         clamped,
         {std::string("page 1: ") + big, std::string("page 2: ") + big}},
        {"the same problems again on the next page",
         operatorAndMissingFontAndImage + clamped,
         operatorAndMissingFontAndImage + clamped,
         {std::string("page 1: ") + frob, "page 1: warning: a font is missing from the page's resources (Gone)",
          "page 1: warning: an image or form is missing from the page's resources (Absent)",
          std::string("page 1: ") + big, std::string("page 2: ") + frob,
          "page 2: warning: a font is missing from the page's resources (Gone)",
          "page 2: warning: an image or form is missing from the page's resources (Absent)",
          std::string("page 2: ") + big}},
        {"a missing image alone on each page",
         "/Absent Do",
         "/Absent Do",
         {"page 1: warning: an image or form is missing from the page's resources (Absent)",
          "page 2: warning: an image or form is missing from the page's resources (Absent)"}},
        {"too little image data on each page",
         "/Im Do",
         "/Im Do",
         {"page 1: warning: an image has too little data", "page 2: warning: an image has too little data"}},
        // The form is read once, for the first page.
        {"a form's own problems on each page that draws it",
         "/Fm Do",
         "/Fm Do",
         {std::string("page 1: ") + frob, std::string("page 1: ") + big, std::string("page 2: ") + frob,
          std::string("page 2: ") + big}},
        {"nothing wrong", "0 0 m 9 9 l S", "BT /C 9 Tf ET", {}},
    };
    for (const Row& row : rows) {
        const Outcome run = runVern("render --dpi 9 -o -", twoPages(row.first, row.second));
        EXPECT_EQ(run.status, 0) << row.what;
        std::vector<testing::Matcher<std::string>> told;
        for (const std::string& warning : row.told) told.push_back(HasSubstr(warning));
        EXPECT_THAT(warningsIn(run.err), testing::ElementsAreArray(told)) << row.what << "\n" << run.err;
    }
}

// The office suite gives all slides one resource dictionary: what only the second slide uses is told on that slide
// alone. See deck.fodp: a line of text on the first, a gradient and a shape seen through on the second.
TEST(Warnings, TellWhatOnlyOneSlideUsesOnThatSlide) {
    const std::string deck = readDocument("deck.pdf");
    ASSERT_NE(deck.find("/ExtGState << /EGS9 12 0 R >> /Font 13 0 R"), deck.npos);
    const std::string shading = "page 2: warning: the shading P7 is not drawn";
    const std::string transparency = "page 2: warning: the graphics state EGS9 asks for transparency";
    const std::string letters = "page 1: warning: the font BAAAAA+LiberationSans (F1) has codes of its own";
    const struct {
        const char* command;
        std::vector<std::string> warnings;
    } cases[] = {
        {"render --dpi 9 -o - --pages 1", {}},
        {"render --dpi 9 -o - --pages 3", {}},
        {"render --dpi 9 -o -", {shading, transparency}},
        {"print", {shading, transparency}},
        {"text --pages 1", {letters}},
        {"text", {letters, shading, transparency}},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern(test.command, deck);
        EXPECT_EQ(run.status, 0) << test.command;
        std::vector<testing::Matcher<const std::string&>> expected;
        for (const std::string& warning : test.warnings) expected.push_back(HasSubstr(warning));
        EXPECT_THAT(warningsIn(run.err), testing::ElementsAreArray(expected)) << test.command << run.err;
    }
}

// A letter from the office suite, whose TrueType subset has codes of its own: drawing and printing it lose no word.
// Ghostscript's compact programs of TeX's maths fonts have ToUnicode maps, and encodings that name their glyphs, some
// of which text cannot spell: that is the library's word, not a loss of the map. See make_maths.sh.
TEST(Warnings, TellWordLossesOnlyWhereWordsAreMade) {
    const std::string letter = readDocument("../../fonts/office/letter-liberation.pdf");
    const std::string lost =
        "the font BAAAAA+LiberationSerif (F1) has codes of its own, whose letters only its "
        "ToUnicode map gives, which is not read: its words are copied and found as the wrong "
        "letters, or not at all";
    const std::string compact = readDocument("maths-compact.pdf");
    const std::string mayBeLost =
        "a font's glyphs have no letters in the text's character set, so its words are copied and found as the wrong "
        "letters (XWVQHY+CMMI10, ZPYVUC+CMEX10, BXKAOE+CMSY10, USEOLQ+CMSY7, EVODJJ+LINE10)";
    const struct {
        const std::string& file;
        const char* command;
        const std::string& warning;  // none if empty
    } cases[] = {
        {letter, "render --dpi 9 -o -", ""},
        {letter, "print", ""},
        {letter, "text", lost},
        {letter, "text --rtf", lost},
        {letter, "find in.pdf Dear #", lost},
        {compact, "text", mayBeLost},
    };
    for (const auto& test : cases) {
        const Outcome run = runVern(test.command, test.file);
        EXPECT_EQ(run.status, 0) << test.command;
        if (test.warning.empty()) {
            EXPECT_THAT(warningsIn(run.err), testing::IsEmpty()) << test.command;
        } else {
            EXPECT_THAT(run.err, HasSubstr("page 1: warning: " + test.warning)) << test.command;
        }
    }
    EXPECT_THAT(runVern("render --dpi 9 -o -", compact).err, testing::Not(HasSubstr("ToUnicode")));
    EXPECT_THAT(runVern("text", compact).err, testing::Not(HasSubstr("codes of its own")));
}

// Ghostscript's symbolic CMSY10, in the compact form, has an encoding whose /Differences name the braces and the bar
// that it shows, so its words are right; with no encoding, or one that names nothing for a symbolic font, nothing
// tells what its codes are. See make_compact_words.sh.
TEST(Warnings, TellACompactFontsWordsLostOnlyWhereNothingNamesItsCodes) {
    const std::string lost =
        "page 1: warning: the font FPFJOR+CMSY10 (R9) is embedded in a compact form (FontFile3), which is not read, "
        "so a substitute draws its text; and it has codes of its own, whose letters no map gives: its words may be "
        "copied and found as the wrong letters, or not at all";
    const struct {
        const char* file;
        bool isLost;
    } cases[] = {
        {"compact-words.pdf", false},
        {"compact-words-unencoded.pdf", true},
        {"compact-words-standard.pdf", true},
    };
    for (const auto& [file, isLost] : cases) {
        const Outcome run = runVern("text", readDocument(file));
        EXPECT_EQ(run.status, 0) << file;
        EXPECT_EQ(run.err.find(lost) != run.err.npos, isLost) << file << run.err;
        EXPECT_EQ(run.err.find("codes of its own") != run.err.npos, isLost) << file;
        EXPECT_EQ(run.out.find("The set { a | b } holds.") != run.out.npos, !isLost) << file << run.out;
        // The text font is named for its program alone, with or without the loss beside it.
        EXPECT_THAT(run.err, HasSubstr("the font COQEVR+CMR10 (R7) is embedded in a compact form (FontFile3), which "
                                       "is not read, so a substitute draws its text\n"))
            << file;
    }
}

// A composite font is named as not read; that its own entries lack the box and widths of its descendant is not told
// again. See make_composite.sh: cairo's Greek on the first of two pages.
TEST(Warnings, NameACompositeFontOnceForWhatItIs) {
    const Outcome drawn = runVern("render --dpi 9 -o -", readDocument("composite.pdf"));
    EXPECT_EQ(drawn.status, 0);
    EXPECT_THAT(warningsIn(drawn.err),
                testing::ElementsAre(HasSubstr("page 1: warning: the font ZLRZLS+DejaVuSans (f-0-1) is a composite "
                                               "(Type 0) font, which is not read")))
        << drawn.err;

    // One whose descendant has no box does lack one.
    const Outcome boxless = runVern(
        "render --dpi 9 -o -",
        twoPages("BT /W 9 Tf 9 9 Td <0041> Tj ET",
                 "/Font << /W << /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H /DescendantFonts [<< /Subtype "
                 "/CIDFontType2 /BaseFont /Wide /FontDescriptor << /FontName /Wide /Flags 4 >> >>] >> >>"));
    EXPECT_THAT(boxless.err, HasSubstr("page 1: warning: a font's bounding box is missing or not valid (Wide)"));
}

// Two copies, from object `first` on, of an array that branches 16 ways at each of 8 levels. Compared leaf by leaf,
// they would take hours.
std::vector<std::string> branchingCopies(int first) {
    constexpr int kLevels = 8, kBranches = 16;
    std::vector<std::string> objects;
    for (int number = first; number < first + 2 * kLevels; ++number) {
        const bool isLeaf = (number - first) % kLevels == kLevels - 1;
        std::string array = "[";
        for (int branch = 0; branch < kBranches; ++branch) array += isLeaf ? "1 " : PdfBuilder::ref(number + 1) + " ";
        objects.push_back(array + "]");
    }
    return objects;
}

TEST(Warnings, NameAFormOnlyForWhatThePageDoesNotHold) {
    const std::string courier = "<< /Subtype /Type1 /BaseFont /Courier >>";
    const auto formWith = [](const std::string& resources, const std::string& content = "0 0 9 9 re f") {
        return PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9] /Resources << " + resources + " >>", content);
    };
    const struct {
        const char* what;
        std::string form;
        std::vector<const char*> warnings;
    } cases[] = {
        {"a procedure set", formWith("/ProcSet [/PDF /Text]"), {}},
        {"the same object", formWith("/Font << /F 8 0 R >> /ProcSet [/PDF]"), {}},
        {"an equal value", formWith("/Font << /D " + courier + " >>"), {}},
        {"graphics states, which nothing looks up", formWith("/ExtGState << /A << /LW 2 >> >>"), {}},
        {"a transparent graphics state",
         formWith("/ExtGState << /A << /ca 0.3 >> >>", "/A gs 0 0 9 9 re f"),
         {"the graphics state A asks for transparency (an opacity below 1)"}},
        // Nothing looks a shading up: it is lost wherever it stands.
        {"a shading of its own",
         formWith("/Shading << /Sh0 << /ShadingType 2 >> >>", "/Sh0 sh"),
         {"the shading Sh0 is not drawn"}},
        {"a pattern and a masked image of its own",
         formWith("/Pattern << /P << /PatternType 2 /Shading << /ShadingType 2 >> >> >> /XObject << /Im 25 0 R >>",
                  "/Pattern cs /P scn 0 0 9 9 re f /Im Do"),
         // The image is looked up in the page's resources, and is not drawn at all.
         {"the form Fm has resources of its own", "the pattern P is not painted",
          "a pattern is missing from the page's resources or cannot be used (P)",
          "page 1: warning: an image or form is missing from the page's resources (Im)",
          "page 2: warning: a pattern is missing from the page's resources or cannot be used (P)",
          "page 2: warning: an image or form is missing from the page's resources (Im)"}},
        {"a font of its own",
         formWith("/Font << /G " + courier + " >>", "BT /G 9 Tf (a) Tj ET"),
         {"the form Fm has resources of its own, which are not read: it uses what the page's resources hold under the "
          "name G",
          "a font is missing from the page's resources (G, asked for by the form Fm)",
          "page 2: warning: a font is missing"}},
        {"a font of its own beside an equal entry that is no dictionary",
         formWith("/Extra [1] /Font << /D << /Subtype /Type1 /BaseFont /Helvetica >> >>", "BT /D 9 Tf (a) Tj ET"),
         {"the form Fm has resources of its own, which are not read: it uses what the page's resources hold under the "
          "name D"}},
        {"copies too costly to compare",
         formWith("/ColorSpace << /B 9 0 R >>", "/B cs 0 0 9 9 re f"),
         {"the form Fm has resources of its own, which are not read", "a colour space is of an unknown kind"}},
    };
    for (const auto& test : cases) {
        std::vector<std::string> objects = {test.form, courier};
        for (std::string& branching : branchingCopies(9)) objects.push_back(std::move(branching));
        objects.push_back(imageWith("/SMask 26 0 R"));
        objects.push_back(kImage);
        const Outcome run =
            runVern("render --dpi 9 -o -", twoPages("/Fm Do",
                                                    "/Extra [1] /Font << /F 8 0 R /D " + courier +
                                                        " >> /XObject << /Fm 7 0 R >> /ColorSpace << /B 17 0 R >>",
                                                    "", objects));
        EXPECT_EQ(run.status, 0) << test.what;
        std::vector<testing::Matcher<const std::string&>> expected;
        for (const char* warning : test.warnings) expected.push_back(HasSubstr(warning));
        EXPECT_THAT(warningsIn(run.err), testing::ElementsAreArray(expected)) << test.what << run.err;
    }
}

// What a form or a pattern loses by its own resources is told as its cause, and what follows from it says no more.
// Two pages share a content that draws Fm, or fills with the tiling pattern P; objects count from 7.
TEST(Warnings, NameWhatAFormOrPatternLosesByItsOwnResourcesAsTheCause) {
    const std::string image = imageWith("");
    const auto form = [](const std::string& resources, const std::string& content) {
        return PdfBuilder::stream("/Subtype /Form /BBox [0 0 9 9] /Resources << " + resources + " >>", content);
    };
    const std::string selfCause =
        "a form cannot be read: the form Fm names Fm in resources of its own, which are not read, and under that name "
        "the page's resources hold the form itself";
    const struct {
        const char* what;
        std::string content, resources;
        std::vector<std::string> objects;
        int status;
        std::vector<std::string> lines;  // of either page, in order
    } cases[] = {
        {"a form that reaches itself through a name that its own resources hold otherwise",
         "/Fm Do",
         "/XObject << /Fm 7 0 R >>",
         {form("/XObject << /Fm 8 0 R >>", "/Fm Do"), image},
         1,
         {"page 1: warning: the form Fm has resources of its own, which are not read: it uses what the page's "
          "resources hold under the name Fm, which is the form itself, so that it cannot be drawn",
          "page 1: " + selfCause, "page 2: " + selfCause}},
        {"a form that draws itself",
         "/Fm Do",
         "/XObject << /Fm 7 0 R >>",
         {form("", "/Fm Do")},
         1,
         {"page 1: a form cannot be read", "page 1: warning: content draws itself, or is nested too deeply",
          "page 2: a form cannot be read", "page 2: warning: content draws itself, or is nested too deeply"}},
        {"a colour in the form's own space",
         "/Fm Do",
         "/XObject << /Fm 7 0 R >> /ColorSpace << /CS0 /DeviceGray >>",
         {form("/ColorSpace << /CS0 /DeviceRGB >>", "/CS0 cs 1 0 0 sc 0 0 9 9 re f")},
         0,
         {"page 1: warning: the form Fm has resources of its own, which are not read: it uses what the page's "
          "resources hold under the name CS0",
          "page 1: warning: a colour has the wrong number of components",
          "page 2: warning: a colour has the wrong number of components"}},
        {"an image of a pattern's own",
         "/Pattern cs /P scn 0 0 9 9 re f",
         "/Pattern << /P 7 0 R >>",
         {PdfBuilder::stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9 "
                             "/Resources << /XObject << /Im 8 0 R >> >>",
                             "9 0 0 9 0 0 cm /Im Do"),
          image},
         0,
         {"page 1: warning: the pattern P is not painted: what it fills takes the colour set before it"}},
        {"an image missing from the page as well as from a pattern",
         "/Pattern cs /P scn 0 0 9 9 re f /Im Do",
         "/Pattern << /P 7 0 R >>",
         {PdfBuilder::stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9 "
                             "/Resources << /XObject << /Im 8 0 R >> >>",
                             "9 0 0 9 0 0 cm /Im Do"),
          image},
         0,
         {"page 1: warning: the pattern P is not painted",
          "page 1: warning: an image or form is missing from the page's resources (Im)",
          "page 2: warning: an image or form is missing from the page's resources (Im)"}},
    };
    for (const auto& test : cases) {
        for (const char* command : {"render --dpi 9 -o -", "print"}) {
            const Outcome run = runVern(command, twoPages(test.content, test.resources, "", test.objects));
            EXPECT_EQ(run.status, test.status) << test.what << ' ' << command;
            std::vector<testing::Matcher<const std::string&>> expected;
            for (const std::string& line : test.lines) expected.push_back(HasSubstr("in.pdf: " + line));
            std::vector<std::string> lines;
            std::istringstream err(run.err);
            for (std::string line; std::getline(err, line);) lines.push_back(line);
            EXPECT_THAT(lines, testing::ElementsAreArray(expected)) << test.what << ' ' << command << run.err;
        }
    }
}

// Documents from real producers that lose nothing, with the parts of them that once drew false alarms.
// - figures.pdf (see figures.tex): pdfTeX puts each figure in a form whose resources hold a procedure set, and
//   perhaps graphics states; its links have no appearance; its Type 1 fonts have ToUnicode maps, and programs that
//   name their glyphs.
// - tagged.pdf (see tagged.fodt): the office suite marks every part of a tagged document's pages, which changes
//   nothing drawn. Its font is a Type 1 program that names its glyphs, and its link has no appearance.
TEST(Warnings, AreNotGivenForDocumentsThatLoseNothing) {
    const struct {
        const char* file;
        std::vector<std::string_view> parts;
        const char* word;
    } documents[] = {
        {"figures.pdf", {"/PTEX.FileName (./disc.pdf)", "/Type /ExtGState", "/Subtype/Link", "/ToUnicode"}, "figures"},
        {"tagged.pdf", {"/Artifact BMC", "<</MCID 0>>BDC", "EMC", "/StructTreeRoot"}, "page"},
    };
    for (const auto& document : documents) {
        const std::string file = readDocument(document.file);
        for (const std::string_view part : document.parts) ASSERT_NE(file.find(part), file.npos) << part;
        const std::string find = "find in.pdf " + std::string(document.word) + " #";
        for (const std::string& command :
             {std::string("render --dpi 9 -o -"), std::string("text"), find, std::string("print")}) {
            const Outcome run = runVern(command, file);
            EXPECT_EQ(run.status, 0) << document.file << ' ' << command;
            EXPECT_EQ(run.err, "") << document.file << ' ' << command;
        }
    }
}

// What Ghostscript writes for transparency in PostScript.
TEST(Warnings, NameTheTransparencyThatGhostscriptWrites) {
    const std::string pdf =
        pipeThrough("gs -q -dNOPAUSE -dBATCH -dALLOWPSTRANSPARENCY -sDEVICE=pdfwrite -sOutputFile=- -",
                    "<< /PageSize [100 100] >> setpagedevice 1 0 0 setrgbcolor 10 10 60 60 rectfill\n"
                    "0.5 .setfillconstantalpha 0 0 1 setrgbcolor 30 30 60 60 rectfill showpage\n");
    const Outcome run =
        runVern("render --dpi 9 -o -", rewrittenByQpdf(pdf, "--stream-data=uncompress --object-streams=disable"));
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(warningsIn(run.err), testing::ElementsAre(HasSubstr("asks for transparency (an opacity below 1)")));
}

// Deflate's stored blocks need no compressor: "\x78\x01", then each block, then the Adler-32 of the data.
std::string storedInZlib(std::string_view data) {
    uint32_t a = 1, b = 0;
    for (const char byte : data) {
        a = (a + uint8_t(byte)) % 65521;
        b = (b + a) % 65521;
    }
    const auto size = uint16_t(data.size());
    std::string stream = {
        '\x78', '\x01', '\x01', char(size & 0xFF), char(size >> 8), char(~size & 0xFF), char(~size >> 8 & 0xFF)};
    stream.append(data);
    const uint32_t sum = b << 16 | a;
    for (const int shift : {24, 16, 8, 0}) stream += char(sum >> shift & 0xFF);
    return stream;
}

TEST(Warnings, GiveACureForAnInlineImageInFlateThatCuresIt) {
    const std::string samples = storedInZlib(std::string("\0\xFF\xFF\0", 4));
    const std::string file = PdfBuilder::onePage("q 2 0 0 2 0 0 cm BI /W 2 /H 2 /BPC 8 /CS /G /F /Fl /L " +
                                                 std::to_string(samples.size()) + " ID " + samples + " EI Q")
                                 .finish();
    const Outcome refused = runVern("render --dpi 72 -o -", file);
    EXPECT_EQ(refused.status, 1);
    const size_t cure = refused.err.find("qpdf --stream-data=uncompress");
    ASSERT_NE(cure, refused.err.npos) << refused.err;

    // "qpdf OPTIONS in.pdf in-uncompressed.pdf"
    const size_t options = cure + sizeof "qpdf";
    const std::string converted = qpdfOutput(
        file, refused.err.substr(options, refused.err.find(" in.pdf in-uncompressed.pdf", options) - options) + " -");
    const Outcome cured = runVern("render --dpi 72 -o -", converted);
    EXPECT_EQ(cured.status, 0) << cured.err;
    const std::string header = "P6\n612 792\n255\n";
    ASSERT_THAT(cured.out, testing::StartsWith(header));
    // The bottom row of the page, from the left: the two lower samples, a pixel each.
    const size_t row = header.size() + size_t(612 * 3) * 791;
    EXPECT_EQ(cured.out.substr(row, 6), std::string("\xFF\xFF\xFF\0\0\0", 6));
}

}  // namespace
}  // namespace vern::test
