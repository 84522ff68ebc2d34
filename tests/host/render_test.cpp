#include <gmock/gmock.h>

#include <sstream>

#include "tests/common/pdf_builder.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

TEST(Render, StreamsTheRotatedPage) {
    const std::string file = PdfBuilder::onePage("1 0 0 rg 0 0 36 36 re f", "", "/Rotate 90").finish();
    const Outcome run = runVern("render --dpi 2 -o -", file);
    const std::string header = "P6\n22 17\n255\n";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, header + std::string("\xFF\0\0", 3) + std::string((22 * 17 - 1) * 3, '\xFF'));
}

TEST(Render, TellsOfProblemsByPage) {
    PdfBuilder pdf = PdfBuilder::onePage("Q");
    pdf.set(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 72 72] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    pdf.addStream("", "1 w\n2 w EX\n3 w");
    const std::string file = pdf.finish();

    const Outcome run = runVern("render --dpi 1 -o -", file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "P6\n1 1\n255\n\xFF\xFF\xFF");
    EXPECT_THAT(run.err, HasSubstr("page 1: saves and restores"));
    EXPECT_THAT(run.err, HasSubstr("page 2: warning: EX stands without BX (2 w EX)"));

    EXPECT_EQ(runVern("render -o page.png", file).status, 2);
    EXPECT_EQ(runVern("render -o %d.gif", file).status, 2);
    EXPECT_EQ(runVern("render --pages 2 -o nowhere/%d.png", file).status, 1);
}

TEST(Render, GivesTheCureForFlateWhereverItIs) {
    const std::string flate = "/Filter /FlateDecode ";
    const auto fileWith = [](const char* content, const char* resources, const std::string& streamEntries) {
        PdfBuilder pdf = PdfBuilder::onePage(content, resources);
        pdf.addStream(streamEntries, "x");
        return pdf;
    };
    PdfBuilder contents = PdfBuilder::onePage("");
    contents.set(4, PdfBuilder::stream(flate, "x"));
    const char* xobject = "/XObject << /X 5 0 R >>";
    const char* font =
        "/Font << /F << /Subtype /Type1 /BaseFont /Mine /FirstChar 97 /LastChar 97 /Widths [500]"
        " /FontDescriptor << /FontName /Mine /Flags 32 /FontBBox [0 0 900 900] /FontFile 5 0 R >> >> >>";
    std::pair<PdfBuilder, int> cases[] = {
        {contents, 1},
        {fileWith("/X Do", xobject, flate + "/Subtype /Form /BBox [0 0 9 9]"), 1},
        {fileWith("/X Do", xobject,
                  flate + "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray"),
         1},
        {fileWith("BT /F 9 Tf (a) Tj ET", font, flate + "/Length1 1 /Length2 1 /Length3 0"), 0},
    };
    for (auto& [pdf, status] : cases) {
        const Outcome run = runVern("render --dpi 9 -o -", pdf.finish());
        EXPECT_EQ(run.status, status) << run.err;
        EXPECT_THAT(run.err, HasSubstr("qpdf --stream-data=uncompress"));
    }
}

// A pattern is not painted, and says so; a colour set by scn in any other space is painted without a word.
TEST(Render, WarnsOfPatternsAloneAmongColoursOfScn) {
    const std::string blue = "\0\0\xFF"s;
    PdfBuilder pdf = PdfBuilder::onePage("0 0 1 rg /Pattern cs /P scn 0 0 72 72 re f", "/Pattern << /P 5 0 R >>",
                                         "/MediaBox [0 0 72 72]");
    pdf.addStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 2 2 re f");
    const Outcome patterned = runVern("render --dpi 1 -o -", pdf.finish());
    EXPECT_EQ(patterned.status, 0) << patterned.err;
    EXPECT_EQ(patterned.out, "P6\n1 1\n255\n" + blue);
    EXPECT_THAT(patterned.err, HasSubstr("page 1: warning: the pattern P is not painted"));

    const std::string file = PdfBuilder::onePage("/DeviceRGB cs 0 0 1 scn 0 0 72 72 re f",
                                                 "/ColorSpace << /C /DeviceRGB >>", "/MediaBox [0 0 72 72]")
                                 .finish();
    const Outcome plain = runVern("render --dpi 1 -o -", file);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "P6\n1 1\n255\n" + blue);
    EXPECT_EQ(plain.err, "");
}

// An earlier warning must not hide why a page is wrong.
TEST(Render, FailsAPageWhateverWarningCameFirst) {
    const std::string flate = "/Filter /FlateDecode ";
    const std::string image = "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray ";
    struct Failing {
        std::string content, xobject, reason;
    };
    const Failing failures[] = {
        {"/X Do", flate + image, "an image uses a filter that the library does not have: the document uses Flate"},
        {"BI /W 1 /H 1 /BPC 8 /CS /G /F /Fl ID x EI", "", "an image uses a filter that the library does not have"},
        {"/X Do", flate + "/Subtype /Form /BBox [0 0 9 9]", "a form cannot be read"},
        {"/X Do", flate + "/Subtype /Form /BBox [0 0 9 9]",
         "a form cannot be read: the document uses Flate compression"},
        {"Q", "", "saves and restores of the graphics state do not match"},
        // Flate elsewhere in the file is not the form's cause.
        {"/X Do % /FlateDecode", "/Filter /JBIG2Decode /Subtype /Form /BBox [0 0 9 9]",
         "a form cannot be read: a stream uses a filter that is not supported (JBIG2Decode)"},
    };
    for (const char* warning : {"", "foo ", "/Missing Do ", "foo /Missing Do "}) {
        for (const Failing& failing : failures) {
            PdfBuilder pdf = PdfBuilder::onePage(warning + failing.content, "/XObject << /X 5 0 R >>");
            pdf.addStream(failing.xobject, "x");
            const Outcome run = runVern("render --dpi 9 -o -", pdf.finish());
            EXPECT_EQ(run.status, 1) << warning << failing.content;
            EXPECT_THAT(run.err, HasSubstr(failing.reason)) << warning << failing.content;
            // One cause, one failure: the warnings aside, a single line tells why.
            std::istringstream said(run.err);
            int failures = 0;
            for (std::string line; std::getline(said, line);) failures += line.find("warning: ") == line.npos;
            EXPECT_EQ(failures, 1) << warning << failing.content << '\n' << run.err;
        }
    }
}

// A page of maths and a picture line in four Computer Modern fonts and LaTeX's line font, whose encrypted parts
// Ghostscript wrote in hexadecimal digits; and the same page with those parts turned into the bytes that they spell.
TEST(Render, DrawsFontProgramsWhoseEncryptedPartIsHexadecimalAsTheBinaryForm) {
    const Outcome hexadecimal = runVern("render --dpi 100 -o -", readDocument("maths-hexadecimal.pdf"));
    const Outcome binary = runVern("render --dpi 100 -o -", readDocument("maths-binary.pdf"));
    EXPECT_EQ(std::tie(hexadecimal.status, hexadecimal.err), std::tie(binary.status, binary.err));
    EXPECT_EQ(std::tie(binary.status, binary.err), std::tuple(0, ""));
    ASSERT_GT(binary.out.size(), 100000U);
    EXPECT_TRUE(hexadecimal.out == binary.out) << "the pictures differ";
}

// Word marks its running headers and footers as artifacts with a property list that holds an array. The pages of the
// fixture are one page of an office suite, its marks rewritten: each must be drawn and read as the first, and an
// array that no operator takes is no error but the unknown operator after it; TJ still wants numbers and strings.
TEST(Render, MarkedContentAndArraysMayHoldAnyObject) {
    struct Case {
        const char* page;
        int status;
        const char* message;  // none if empty
    };
    const Case cases[] = {
        {"1", 0, ""},
        {"2", 0, ""},
        {"3", 0, ""},
        {"4", 0, "page 4: warning: an operator is not recognised (pop)"},
        {"5", 1, "page 5: an operand is of the wrong type"},
    };
    const std::string pdf = readDocument("word-marks.pdf");
    const std::string words = runVern("text --pages 1", pdf).out, pixels = runVern("render --pages 1 -o -", pdf).out;
    ASSERT_THAT(words, HasSubstr("Page 1"));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.page);
        const Outcome text = runVern("text --pages "s + row.page, pdf);
        const Outcome drawn = runVern("render --pages "s + row.page + " -o -", pdf);
        EXPECT_EQ(text.status, row.status);
        EXPECT_EQ(drawn.status, row.status);
        for (const Outcome* run : {&text, &drawn}) {
            EXPECT_THAT(run->err, HasSubstr(row.message));
            EXPECT_EQ(std::count(run->err.begin(), run->err.end(), '\n'), *row.message ? 1 : 0) << run->err;
        }
        if (row.status != 0) continue;
        EXPECT_EQ(text.out, words);
        EXPECT_TRUE(drawn.out == pixels);
    }
}

}  // namespace
}  // namespace vern::test
