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
