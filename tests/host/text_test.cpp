#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vern::test
