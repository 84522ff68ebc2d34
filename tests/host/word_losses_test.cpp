// What the word commands cannot copy right, they tell, naming what loses the words; what they copy right, they do not.
#include <gmock/gmock.h>

#include "tests/common/pdf_builder.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

using testing::HasSubstr;

constexpr const char* kShown = "BT /F9 12 Tf 20 700 Td (Lost words) Tj ET";
constexpr const char* kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string pageShowing(const std::string& resources) { return PdfBuilder::onePage(kShown, resources).finish(); }

// The page draws a form whose content asks for a font that neither the form's resources nor the page's hold.
std::string formShowing() {
    PdfBuilder pdf = PdfBuilder::onePage("/X Do", "/XObject << /X 5 0 R >>");
    pdf.addStream("/Subtype /Form /BBox [0 0 612 792]", kShown);
    return pdf.finish();
}

struct Case {
    const char* what;
    std::string document;
    std::string arguments;  // before the file's name
    const char* output;     // a part of it
    const char* warning;    // a part of it, or none at all if null
};

const std::string kAccents = readDocument("accents.pdf"), kPandoc = readDocument("accents-pandoc.pdf");
const std::string kReport = readDocument("report-truetype.pdf");
constexpr const char* kMissing = "warning: a font is missing from the page's resources (F9)";
constexpr const char* kUnnamed = "(F2+0) has codes of its own, whose letters no map gives";

const Case kCases[] = {
    // A font missing from the page's resources: drawn in a stand-in, whose words are copied as they are drawn.
    {"no fonts in the resources", pageShowing(""), "text", "Lost words\n", kMissing},
    {"no fonts, found", pageShowing(""), "find in.pdf words --whole-words #", "1\t46.02 696.41 78.02 712.90\n",
     kMissing},
    {"no fonts, in RTF", pageShowing(""), "text --rtf", "Lost words", kMissing},
    {"a form's font", formShowing(), "text", "Lost words\n", "(F9, asked for by the form X)"},
    {"a dictionary that is no font", pageShowing("/Font << /F9 << /Type /Font >> >>"), "text", "Lost words\n",
     kMissing},
    {"the font is there", pageShowing(std::string("/Font << /F9 ") + kHelvetica + " >>"), "text", "Lost words\n",
     nullptr},

    // Letters whose accents the words' character set lacks are copied bare, and their font is named.
    {"pdfTeX", kAccents, "text --pages 1", "Dvorák in Lódz, Gyor and Sisli.\n",
     "so its words are copied and found as the wrong letters (BLIYMS+LMRoman10-Regular)"},
    {"pdfTeX, Latin letters alone", kAccents, "text --pages 2", "Kraków, Straße, café.\n", nullptr},
    {"pandoc, found", kPandoc, "find in.pdf Zizkov --whole-words #", "1\t", "LMRoman10-Regular)"},
    {"pandoc, in RTF", kPandoc, "text --rtf", "Zizkov and L", "LMRoman12-Bold"},

    // A TrueType font whose glyphs nothing names: no letter of it has a class, so a line is one word.
    {"reportlab, found", kReport, "find in.pdf GNU --whole-words #", "", kUnnamed},
    {"reportlab", kReport, "text", "GNU GENERAL PUBLIC LICENSE\n", kUnnamed},
    {"reportlab, as Latin text", readDocument("report-truetype-latin.pdf"), "find in.pdf GNU --whole-words #",
     "1\t10.00 66.67 33.83 80.79\n1\t29.85 26.67 53.68 40.79\n", nullptr},
};

TEST(WordLosses, AreToldByEachCommandThatCopiesOrFindsWords) {
    for (const Case& c : kCases) {
        const Outcome run = runVern(c.arguments, c.document);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        if (*c.output == '\0') {
            EXPECT_EQ(run.out, "") << c.what;
        } else {
            EXPECT_THAT(run.out, HasSubstr(c.output)) << c.what;
        }
        if (c.warning) {
            EXPECT_THAT(run.err, HasSubstr(c.warning)) << c.what;
        } else {
            EXPECT_THAT(run.err, testing::Not(HasSubstr("warning:"))) << c.what;
        }
    }
}

}  // namespace
}  // namespace vern::test
