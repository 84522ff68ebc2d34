// The text written for a page. What a printer makes of it is tested with `vern print`.
#include <gmock/gmock.h>

#include <vern/content.h>

#include "content/errors.h"
#include "document/errors.h"
#include "objects/errors.h"
#include "tests/common/document_fixture.h"
#include "tests/common/text_sink.h"

namespace vern::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Builds small documents and returns a page's PostScript as text, so that expectations can be
// exact, carriage returns included.
class PSPageTest : public DocumentFixture {
protected:
    // `object` is number 5, and `other` 6.
    PDPage pageWith(const std::string& content, const std::string& resources, const std::string& object,
                    const std::string& other = "null") {
        PdfBuilder pdf = PdfBuilder::onePage(content, resources);
        pdf.add(object);
        pdf.add(other);
        return PDDocAcquirePage(open(pdf.finish()), 0);
    }

    std::string print(PDPage page, int16_t level = 2) {
        PDPageEmitPS(page, sink_.stream(), level, false);
        return sink_.take();
    }

    static std::string repeated(const std::string& text, int count) {
        std::string all;
        while (count-- > 0) all += text;
        return all;
    }

    TextSink sink_;
};

TEST_F(PSPageTest, Operators) {
    // Numbers are written afresh, .5 as 0.5. In the fourth row the clip to the whole page loses
    // its W, while the same rectangle after a cm keeps it. An absent XObject leaves only its line
    // end.
    const std::pair<const char*, const char*> cases[] = {
        {"q 1 J [1 2.5] 3 d .5 0 1 RG Q", "q\r1 J\r[1 2.5 ]3 d\r0.5 0 1 RG\rQ\r"},
        {"BT /F 9 Tf [(a) -5 (\\351)] TJ 1 2 (b) \" ET", "BT\r/F 9 Tf\r[(a)-5 (\\351)]TJ\r1 2 (b)\"\rET\r"},
        {"1 2 m 3 4 5 6 v h W* b*", "1 2 m\r3 4 5 6 v\rh\rW* b* \r"},
        {"0 0 612 792 re W n 1 0 0 1 0 0 cm 0 0 612 792 re W n",
         "0 0 612 792 re\rn \r1 0 0 1 0 0 cm\r0 0 612 792 re\rW n \r"},
        {"/DeviceGray cs 1 scn 0 SCN (x) PS /Absent Do", "/DeviceGray cs\r1 scn\r0 SCN\r(x)PS\r\r"},
    };
    for (const auto& [content, text] : cases)
        EXPECT_EQ(print(openPage(content)), std::string("0 0 612 792 RC\r") + text);
}

TEST_F(PSPageTest, AType3FontHasOnlyTheGlyphsThatThePageShows) {
    // The page shows B and A. B has no procedure and C is not shown, so the dictionary has room
    // for 2, .notdef and A. In the encoding 65 unused codes, A, B and 189 more make 256.
    const PDPage page = pageWith("BT /F 1 Tf (BA) Tj ET", "/Font << /F 5 0 R >>",
                                 "<< /Subtype /Type3 /Name /T /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                                 "/Encoding << /Differences [65 /A /B /C] >> /CharProcs << /A 6 0 R /C 6 0 R >> "
                                 "/FirstChar 65 /LastChar 67 /Widths [1 1 1] >>",
                                 PdfBuilder::stream("", "1 0 d0"));
    const std::string text = print(page);
    EXPECT_THAT(text, HasSubstr("/Encoding [\r65 nND\r/A/B\r189 nND] def\r/GlyphProcs 2 dict begin\r"
                                "/.notdef {250 0 d0} bind def\r/A { save\r1 0 d0\rrestore } bind def\r"
                                "currentdict end def\r"));
    // The second print must define the font all over again, so nothing may stay marked as written
    // after the first.
    EXPECT_EQ(print(page), text);
}

TEST_F(PSPageTest, LongProceduresAreSplitAtLevel1) {
    // At Level 1, 200 operators fit in one procedure and the 201st opens another. 41000 operators
    // would make 205 such pieces, which is refused with an error, while Level 2 writes the form
    // unsplit.
    const auto pageWithForm = [&](int operators) {
        return pageWith("/X Do", "/XObject << /X 5 0 R >>",
                        PdfBuilder::stream("/Subtype /Form /BBox [0 0 1 1]", repeated("1 w\n", operators)));
    };
    EXPECT_THAT(print(pageWithForm(200), 1), Not(HasSubstr("} exec {")));
    EXPECT_THAT(print(pageWithForm(201), 1),
                HasSubstr("1 w\r} exec {\r1 w\r} exec restore } bind def\rend put\r/X EF"));
    const PDPage huge = pageWithForm(41000);
    EXPECT_THAT(print(huge, 2), Not(HasSubstr("} exec {")));
    EXPECT_RAISES(PageError::FormTooLong, print(huge, 1));
}

TEST_F(PSPageTest, APostScriptXObjectIsCopiedForItsLevel) {
    // Object 6 is the stream that /Level1 names, and it takes the place of the main one only at
    // Level 1.
    const PDPage page =
        pageWith("/P Do", "/XObject << /P 5 0 R >>", PdfBuilder::stream("/Subtype /PS /Level1 6 0 R", "new"),
                 PdfBuilder::stream("", "old"));
    EXPECT_EQ(print(page, 2), "0 0 612 792 RC\rnew\r");
    EXPECT_EQ(print(page, 1), "0 0 612 792 RC\rold\r");
}

TEST_F(PSPageTest, AFailedWriteIsRaised) {
    sink_.broken = true;
    EXPECT_RAISES(ObjectError::WriteFailed, print(openPage(repeated("1 w ", 1000))));
}

TEST_F(PSPageTest, Orientation) {
    // The crop box is 300 by 101 and is centred: (612 - 300) / 2 - 10 is 146, and (792 - 101) / 2
    // - 20 is 325.5, written as 326. In the /Rotate 90 row the turns and shifts cancel, so the
    // page lies unturned on upright paper. The page scaled to fit starts from the top of the
    // paper, as 500 - 792 is -292.
    const struct {
        const char* entries;
        int16_t paperHeight, paperWidth;
        bool scaleToFit;
        const char* text;
    } cases[] = {
        {"", 792, 612, false, ""},
        {"/Rotate 90", 792, 612, false, "-90 rotate -792 0 translate\r90 rotate\r0 -792 translate\r"},
        {"", 612, 792, false, "90 rotate\r0 -792 translate\r"},
        {"/CropBox [10 20 310 121]", 792, 612, false, "146 326 translate\r"},
        {"", 500, 400, true, "0 -292 translate\r0 0 612 792 true AS\r"},
    };
    for (const auto& c : cases) {
        PDPageEmitPSOrient(openPage("", "", c.entries), c.paperHeight, c.paperWidth, sink_.stream(), c.scaleToFit);
        EXPECT_EQ(sink_.take(), c.text) << c.entries;
    }
}

}  // namespace
}  // namespace vern::test
