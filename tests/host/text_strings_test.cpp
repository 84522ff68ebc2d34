// How vern shows a document's own text strings: in PDFDocEncoding, or in UTF-16 after a byte order mark.
#include <gmock/gmock.h>

#include <string>

#include "tests/common/pdf_builder.h"
#include "tests/host/run_vern.h"

namespace vern::test {
namespace {

using testing::HasSubstr;

// All that standard error may hold, newline included: the tests compare it for equality, so the
// warning must come once and alone.
const std::string kUnsound =
    "vern: warning: a text string of the document is not sound UTF-16, and is shown as far as it is\n";

// Office suites write the Creator, bookmarks and notes alike in UTF-16.
TEST(TextStrings, InUtf16AreShownAsUtf8) {
    // The surrogate pair gives 0x10000 + (0xD835 - 0xD800) * 0x400 + (0xDD38 - 0xDC00) = 0x1D538,
    // which is 𝔸. Control characters and bytes that stand for no character come out as one space
    // each, so the escape in the third row does not reach a terminal. In an unsound string the
    // text ends before the first bad unit: after the lone DC00, the B is dropped too.
    const struct {
        const char* what;
        const char* written;  // the hexadecimal string of the Title
        const char* shown;
        bool isSound;
    } cases[] = {
        {"letters", "<FEFF005700720069007400650072002003B1>", "Writer α", true},
        {"a surrogate pair", "<FEFF0041D835DD38>", "A𝔸", true},
        {"controls", "<FEFF0041001B005B0032004A0085>", "A [2J ", true},
        {"PDFDocEncoding", "<436166E9>", "Café", true},
        {"PDFDocEncoding's own characters", "<A0939495959B999E9A8A>", "€ﬁﬂŁŁłŽžı−", true},
        {"PDFDocEncoding's accents", "<18191A1B1C1D1E1F>", "˘ˇˆ˙˝˛˚˜", true},
        {"PDFDocEncoding's controls and gaps", "<41090A0D7F9FAD42>", "A      B", true},
        {"an odd byte at the end", "<FEFF004100>", "A", false},
        {"a lone low surrogate", "<FEFF0041DC000042>", "A", false},
        {"a high surrogate at the end", "<FEFF0041D835>", "A", false},
        {"a high surrogate without its pair", "<FEFFD8350041>", "", false},
    };
    for (const auto& test : cases) {
        PdfBuilder pdf = PdfBuilder::onePage("");
        const int info = pdf.add("<< /Title " + std::string(test.written) + " >>");
        const Outcome run = runVern("info", pdf.finish("/Root 1 0 R /Info " + PdfBuilder::ref(info)));
        EXPECT_EQ(run.status, 0) << test.what;
        // The newline straight after the title shows that nothing follows the part that was sound.
        EXPECT_THAT(run.out, HasSubstr("Title:        " + std::string(test.shown) + "\n")) << test.what;
        EXPECT_EQ(run.err, test.isSound ? "" : kUnsound) << test.what;
    }
}

TEST(TextStrings, OfBookmarksAndNotesInUtf16AreShownAsUtf8) {
    PdfBuilder pdf = PdfBuilder::onePage(
        "", "", "/Annots [<< /Subtype /Text /Rect [1 2 3 4] /T <FEFF004B0069006D> /Contents <FEFF004E00F60074> >>]");
    // Replaces the catalog with one that has an outline. Its first entry is object 5, the next to
    // be added after the four of onePage, and that entry's destination, object 3, is the page
    // shown as page 1.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines << /First 5 0 R >> >>");
    pdf.add("<< /Title <FEFF00DC0062006500720020D835DD38> /Dest [3 0 R /Fit] >>");
    const Outcome run = runVern("info --outline --annotations", pdf.finish());
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, testing::EndsWith("Outline:\n"
                                           "  Über 𝔸 -> page 1\n"
                                           "Annotations:\n"
                                           "  page 1: Text [1 2 3 4] Kim: Nöt\n"));
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vern::test
