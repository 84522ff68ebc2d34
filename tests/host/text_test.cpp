#include <gmock/gmock.h>

#include "tests/common/pdf_builder.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

TEST(Text, WritesALineForALineInSafeUtf8) {
    const char* content = R"(BT /F 10 Tf 12 TL 99 700 Td (\256ne,\252hy-) Tj (phen\272 \33x) ' ( ) Tj (end.) '
                             0.8 0.6 -0.6 0.8 99 99 Tm [(on a) -500 (slope)] TJ (too) ' ET)";
    const char* fonts = "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>";
    const Outcome run = runVern("text", PdfBuilder::onePage(content, fonts).finish());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "fine,“hy-\nphen”  x\nend.\non a slope\ntoo\n\f");
}

std::string styledPage() {
    return PdfBuilder::onePage(
               R"(BT /F 10 Tf 99 700 Td (Caf\351 {open}\33 ) Tj /B 20 Tf 1 0 0 rg (late) Tj
                                  0 -40 Td (for caf\351s) Tj ET)",
               "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"
               "/B << /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >> >>")
        .finish();
}

TEST(Text, WritesRtfThatAnotherProgramReads) {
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
    pdf.addStream("", "BT /C 9 Tf 9 9 Td <00410042> Tj /S 9 Tf (s) Tj ET /Fm Do");
    pdf.add("<< /Font << /C 7 0 R /S 8 0 R >> /XObject << /Fm 9 0 R >> /Shading << /Sh << /ShadingType 2 >> >> >>");
    pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Wide /Encoding /Identity-H /DescendantFonts [] >>");
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Small /FontDescriptor << /FontName /Small /Flags 32"
        " /FontBBox [0 0 900 900] /FontFile3 11 0 R >> >>");
    pdf.addStream("/Subtype /Form /BBox [0 0 9 9] /Resources << /Font << /G 7 0 R >> >>", "0 0 9 9 re f");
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
    EXPECT_EQ(find("CAFÉ").out, "1\t99.00 696.83 123.00 709.33\n1\t147.00 652.14 207.00 680.14\n");
    EXPECT_EQ(find("Café --match-case").out, "1\t99.00 696.83 123.00 709.33\n");
    EXPECT_EQ(find("café --whole-words").out, "1\t99.00 696.83 123.00 709.33\n");
    EXPECT_EQ(find("' late  for '").out, "1\t99.00 652.14 225.00 720.14\n");
    EXPECT_EQ(find("Ω").status, 2);
}

}  // namespace
}  // namespace vern::test
