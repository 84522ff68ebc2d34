/*
 * Checks what vern reads out of a page as plain text, as RTF and as the boxes of found words. Each
 * test builds a small PDF in memory or takes a fixture, passes it to runVern and compares the exit
 * status, the output and the warnings. Objects are numbered in the order they are added, so
 * references such as 5 0 R hold only while that order stays. In the plain text a line feed ends
 * each line and a form feed each page.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/common/page_picture.h"
#include "tests/common/pdf_builder.h"
#include "tests/common/type1_fonts.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

TEST(Text, WritesALineForALineInSafeUtf8) {
    // In Courier's standard encoding \256 is the ligature fi, written as two letters, and \252 and
    // \272 are the double quotes. The escape \33 becomes a space, and the lone space at the end of
    // the second line is dropped. The operator ' first moves down by the leading of 12, so it
    // starts a new line. On the slope, -500 in TJ opens a gap of 500 / 1000 * 10 = 5 units, which
    // is read as a space.
    const char* content = R"(BT /F 10 Tf 12 TL 99 700 Td (\256ne,\252hy-) Tj (phen\272 \33x) ' ( ) Tj (end.) '
                             0.8 0.6 -0.6 0.8 99 99 Tm [(on a) -500 (slope)] TJ (too) ' ET)";
    const char* fonts = "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>";
    const Outcome run = runVern("text", PdfBuilder::onePage(content, fonts).finish());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "fine,“hy-\nphen”  x\nend.\non a slope\ntoo\n\f");
}

// A font whose FontMatrix slants its glyphs and turns them over, on two lines. Its glyphs reach far from their
// stated box, which words still keep to, as a plain font's would: the lines stay two, as Ghostscript and pdftotext see
// them.
TEST(Text, KeepsTheLinesOfAFontWhoseMatrixSlantsItsGlyphsApart) {
    const Outcome run = runVern("text --pages 3", readFile(VERN_CONTENT_FIXTURES "/small-boxes.pdf"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Hgo Hgo\noHg oHg\n\f");
}

// A symbolic font's own encoding may put glyphs at the codes of a carriage return, a line feed and a space, as
// TeX's fonts do: at the end of a string they are glyphs like any other, drawn and read.
TEST(Text, ShowsWhatASymbolicFontPutsAtTheCodesOfLineEndsAndSpaces) {
    // A glyph 1000 units wide with a square of 500: at size 20 and 72 dpi it advances 20 pixels
    // and inks 10 by 10.
    const std::string square = "0 1000 hsbw 0 0 rmoveto 500 hlineto 500 vlineto -500 hlineto closepath endchar";
    const std::string program = FontSource{
        .fontEntries =
            "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
            "dup 10 /section put\ndup 13 /fl put\ndup 32 /copyright put\ndup 65 /A put\n"
            "readonly def",
        .glyphs = {
            {".notdef", "0 1000 hsbw endchar"},
            {"A", square},
            {"fl", square},
            {"section", square},
            {"copyright", square}}}.assemble();
    // The sizeof counts the terminating null, which here stands for the one character after eexec,
    // so the clear part ends where the encrypted part begins. The program is cut before its
    // closing zeros, hence a Length3 of 0.
    const size_t clear = program.find("eexec") + sizeof "eexec", trailer = program.find("0000000000");
    // Two rows of the same three strings, the upper shown by Tj and the lower by TJ. The doubled
    // backslashes leave \r and \n for the PDF parser to turn into codes 13 and 10.
    PdfBuilder pdf = PdfBuilder::onePage(
        "BT /F 20 Tf 10 40 Td (A\\r) Tj 60 0 Td (A\\n) Tj 60 0 Td (A ) Tj "
        "-120 -30 Td [(A\\r)] TJ 60 0 Td [(A\\n)] TJ 60 0 Td [(A )] TJ ET",
        "/Font << /F 5 0 R >>", "/MediaBox [0 0 200 72]");
    std::string widths;
    for (int code = 0; code < 256; ++code) widths += "1000 ";
    // Flags 4 marks the font as symbolic, and the dictionary has no Encoding, so the codes get
    // their glyphs from the array inside the program.
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Signs /FirstChar 0 /LastChar 255 /Widths [" + widths +
            "] /FontDescriptor << /FontName /ABCDEF+Signs /Flags 4 /FontBBox [0 0 500 500] /StemV 80"
            " /CapHeight 500 /Ascent 500 /Descent 0 /ItalicAngle 0 /FontFile 6 0 R >> >>");
    pdf.add(PdfBuilder::stream(
        "/Length1 " + std::to_string(clear) + " /Length2 " + std::to_string(trailer - clear) + " /Length3 0",
        program.substr(0, trailer)));
    const std::string file = pdf.finish();

    const Outcome drawn = runVern("render --dpi 72 -o -", file);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::string header = "P6\n200 72\n255\n";
    ASSERT_EQ(drawn.out.substr(0, header.size()), header);
    // A black pixel is three zero bytes. The squares start and end on whole pixels, so no edge is
    // grey and the count is exact: 12 squares of 100 pixels make 3600 bytes.
    const long inked = std::count(drawn.out.begin() + long(header.size()), drawn.out.end(), '\0');
    EXPECT_EQ(inked, 12 * 10 * 10 * 3) << "two squares of 10 by 10 pixels in each of the six strings";

    const Outcome read = runVern("text", file);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "Afl A\u00a7 A\u00a9\nAfl A\u00a7 A\u00a9\n\f");
}

TEST(Text, ReadsAType3FontThatHasNoName) {
    PdfBuilder pdf = PdfBuilder::onePage("BT /T 40 Tf 10 20 Td (abab) Tj ET", "/Font << /T 5 0 R >>");
    // An advance is 12 * 0.1 * 40 = 48 units and the drawn square is 40 wide, yet the gap of 8
    // must not split the word. Both codes share one drawing, so only the names in Differences tell
    // a from b.
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] /FirstChar 97"
        " /LastChar 98 /Widths [12 12] /Encoding << /Differences [97 /a /b] >> /CharProcs << /a 6 0 R /b 6 0 R >> >>");
    pdf.addStream("", "12 0 0 0 10 10 d1 0 0 10 10 re f");
    const Outcome read = runVern("text", pdf.finish());
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "abab\n\f");
}

// The words of page N follow the (N-1)th form feed, whatever became of the pages before.
TEST(Text, WritesTheFormFeedOfAPageThatCannotBeRead) {
    const struct {
        const char* entries;
        const char* content;
        const char* reason;
    } seconds[] = {
        {"/Contents 7 0 R", "", "page 2: the document uses Flate compression"},
        {"/Contents 7 0 R", "Q", "page 2: saves and restores"},
        {"/CropBox [0 0 9 9] /Contents 7 0 R", "", "page 2: the page is smaller"},
    };
    for (const auto& second : seconds) {
        PdfBuilder pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add(
            "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 /MediaBox [0 0 200 200] /Resources << /Font << /F "
            "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> >> >>");
        pdf.addStream("", "BT /F 9 Tf 9 9 Td (One) Tj ET");
        pdf.add("<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>");
        pdf.add("<< /Type /Page /Parent 2 0 R " + std::string(second.entries) + " >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>");
        // Object 7, the second page's content. An empty content in the table stands for a stream
        // that claims Flate; the page with the tiny CropBox has one too, but its size is the
        // reason told.
        pdf.addStream(*second.content ? "" : "/Filter /FlateDecode", *second.content ? second.content : "x");
        pdf.addStream("", "BT /F 9 Tf 9 9 Td (Three) Tj ET");
        const Outcome run = runVern("text --pages 1-3", pdf.finish());
        EXPECT_EQ(run.status, 1) << second.reason;
        EXPECT_EQ(run.out, "One\n\f\fThree\n\f") << second.reason;
        EXPECT_THAT(run.err, testing::HasSubstr(second.reason));
    }
}

// The find test relies on these positions. Courier advances 0.6 of the size, so Café at size 10
// spans 99 to 99 + 4 * 6 = 123, and late, after 13 characters, starts at 177 and ends at 177 + 4 *
// 12 = 225.
std::string styledPage() {
    return PdfBuilder::onePage(
               R"(BT /F 10 Tf 99 700 Td (Caf\351 {open}\33 ) Tj /B 20 Tf 1 0 0 rg (late) Tj
                                  0 -40 Td (for caf\351s) Tj ET)",
               "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"
               "/B << /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >> >>")
        .finish();
}

TEST(Text, WritesRtfThatAnotherProgramReads) {
    // Only vern's own output goes to the file named out; unrtf then reads it, and its HTML takes
    // that name, so run.out holds the HTML. The # hides the in.pdf that runVern appends.
    const Outcome run = runVern("text --rtf in.pdf && unrtf --html out >html && mv html out #", styledPage());
    EXPECT_THAT(run.out, testing::ContainsRegex("Caf&eacute; \\{open\\} .*<b>.*#ff0000.>late<br>.*for caf&eacute;s"));
}

// Two pages share their fonts, and the second gives its form the page's own resources.
TEST(Text, WarnsOnceOfFontsAndFormsThatAreNotRead) {
    PdfBuilder pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Resources 6 0 R /Contents 5 0 R >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Resources 10 0 R /Contents 5 0 R >>");
    pdf.addStream("", "BT /C 9 Tf 9 9 Td <00410042> Tj /S 9 Tf (s) Tj ET /Fm Do /Sh sh");
    pdf.add("<< /Font << /C 7 0 R /S 8 0 R >> /XObject << /Fm 9 0 R >> /Shading << /Sh << /ShadingType 2 >> >> >>");
    pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H /DescendantFonts [] >>");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Small /FontDescriptor << /FontName /Small /Flags 32"
        " /FontBBox [0 0 900 900] /FontFile3 11 0 R >> >>");
    pdf.addStream("/Subtype /Form /BBox [0 0 9 9] /Resources << /Font << /G 7 0 R >> >>", "BT /G 9 Tf (a) Tj ET");
    // The second page's resources, object 10. Its form, object 12, names this same dictionary as
    // its own, so nothing is lost by reading the page's instead.
    pdf.add("<< /Font << /C 7 0 R /S 8 0 R >> /XObject << /Fm 12 0 R >> >>");
    pdf.addStream("/Subtype /Type1C", "x");
    pdf.addStream("/Subtype /Form /BBox [0 0 9 9] /Resources 10 0 R", "0 0 9 9 re f");

    const Outcome run = runVern("text", pdf.finish());
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.err, testing::HasSubstr("page 1: warning: the font Wide (C) is a composite (Type 0) font"));
    EXPECT_THAT(run.err, testing::HasSubstr("page 1: warning: the font Small (S) is embedded in a compact form"));
    EXPECT_THAT(run.err,
                testing::HasSubstr("page 1: warning: the form Fm has resources of its own, which are not read"));
    EXPECT_THAT(run.err, testing::HasSubstr("page 1: warning: the shading Sh is not drawn"));
    EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("page 2:")));
}

TEST(Find, PrintsTheBoxOfEachHit) {
    const auto find = [](const std::string& words) { return runVern("find in.pdf " + words + " #", styledPage()); };
    // The box covers the whole word around a hit: the second ends at 147 + 5 * 12 = 207, with the
    // s of cafés.
    EXPECT_EQ(find("CAFÉ").out, "1\t99.00 696.83 123.00 709.33\n1\t147.00 652.14 207.00 680.14\n");
    EXPECT_EQ(find("Café --match-case").out, "1\t99.00 696.83 123.00 709.33\n");
    EXPECT_EQ(find("café --whole-words").out, "1\t99.00 696.83 123.00 709.33\n");
    // Extra spaces in the query do not count, and a phrase may run over a line end: one box then
    // encloses both words, from the left of for to the right of late.
    EXPECT_EQ(find("' late  for '").out, "1\t99.00 652.14 225.00 720.14\n");
    EXPECT_EQ(find("Ω").status, 2);
}

}  // namespace
}  // namespace vern::test
