/*
 * Drives font downloading against a printer device context that writes into a text sink, so what
 * the printer receives can be compared as a string. A test begins a job, requests fonts and takes
 * the text after each request; the job's list of sent names decides whether a request writes
 * anything. Resident fonts are added before the job begins, and a suitable one makes the download
 * needless.
 */
#include "platform/gdi/log_font.h"
#include "tests/common/limits.h"
#include "tests/common/text_sink.h"
#include "tests/fonts/font_fixture.h"

namespace vern::test {
namespace {

using testing::StartsWith;

class DownloadTest : public FontFixture {
protected:
    DownloadTest() : FontFixture(FontServers::Platform) {}
    // The job ends before its printer goes, and both go while sink_ still exists, because members
    // are destroyed after this body.
    ~DownloadTest() override {
        WFEndFontDownloading();
        VernDCDestroy(printer_);
    }

    void addResident(const char* family, int32_t weight, bool italic, const char* postScriptName) {
        const VernLogFont face = gdi::makeLogFont(family, weight, italic);
        VernPrinterDCAddFont(printer_, &face, postScriptName);
    }

    // What was sent.
    std::string download(PDFont font, const char* kind = "Type1") {
        EXPECT_TRUE(WFDownloadPostScriptFont(font, intern(kind)));
        return sink_.take();
    }

    // Must stay above printer_, whose initializer takes this sink's stream.
    TextSink sink_;
    const HDC printer_ = VernPrinterDCCreate(sink_.stream());
};

TEST_F(DownloadTest, AFontIsSentOnceAJob) {
    const PDFont font = load(type1("Courier")), unwanted = load(type1("Symbol"));
    // With no job begun, both a download and an addition to the list are refused.
    EXPECT_FALSE(WFDownloadPostScriptFont(font, "Type1"_atom));
    EXPECT_FALSE(WFDownloadedFontAdd("Courier", 0));

    ASSERT_TRUE(WFBeginFontDownloading(printer_));
    EXPECT_THAT(download(font), StartsWith("%%BeginFont: Courier\n"));
    EXPECT_TRUE(WFHasFontBeenDownloaded("Courier"));
    EXPECT_EQ(download(font), "");
    WFClearDownloadedFontList();
    EXPECT_NE(download(font), "");

    // A name can be ruled out or listed by hand. Both requests then succeed, and the joined text
    // is empty only if neither font was sent.
    WFDontDownloadPSFont("Symbol");
    WFDownloadedFontAdd("Times-Bold", 0);
    EXPECT_EQ(download(unwanted) + download(load(type1("Times-Bold"))), "");

    sink_.broken = true;
    EXPECT_FALSE(WFDownloadPostScriptFont(load(type1("Helvetica")), "Type1"_atom));
    EXPECT_FALSE(WFHasFontBeenDownloaded("Helvetica"));
}

TEST_F(DownloadTest, AFontCountsAsSentOnlyWhenAllOfItWas) {
    const PDFont font = load(type1("Lost", widthsFrom(65, 1, "500") + descriptor()));
    PDFontGetRef(font);
    bool sent = false;
    // Steps by one up to 8, then by about an eighth more (8, 10, 12), until a run has enough
    // allocations to succeed.
    for (uint64_t successes = 0; !sent; successes += 1 + successes / 8) {
        {
            // The limit ends with this block, before the sink is read.
            const FailingAllocations failing(successes);
            sent = WFBeginFontDownloading(printer_) && WFDownloadPostScriptFont(font, "Type1"_atom);
        }
        // The closing lines must be there exactly when success was reported. Taking the text also
        // clears a partial font before the next run.
        EXPECT_EQ(sink_.take().ends_with("/Lost exch definefont pop{restore}if\n%%EndFont\n"), sent);
    }
}

TEST_F(DownloadTest, ResidentFontsAreTakenFromThePrinter) {
    addResident("Courier", 600, false, "Courier-Bold");
    addResident("Big Times", 700, true, "TimesBig-BI");
    ASSERT_TRUE(WFBeginFontDownloading(printer_));
    EXPECT_EQ(download(load(type1("Courier-Bold"))), "");

    // Under another PostScript name it will do for anything but a Type 1 font.
    const PDFont font = load(type1("BigTimes-BoldItalic", widthsFrom(65, 1, "500") + descriptor()));
    EXPECT_EQ(download(font, "TrueType"), "");
    EXPECT_EQ(font->alias, "TimesBig-BI");
    // Clearing the list lets the same font be requested again, this time as Type 1, which sends it
    // whole and empties the alias.
    WFClearDownloadedFontList();
    EXPECT_THAT(download(font), testing::HasSubstr("%%BeginFont: BigTimes-BoldItalic\n"));
    EXPECT_EQ(font->alias, "");
}

TEST_F(DownloadTest, ATrueTypeFaceThatThePrinterHasIsNotSent) {
    addResident("Arial", 700, false, "Arial-BoldMT");
    ASSERT_TRUE(WFBeginFontDownloading(printer_));
    const PDFont own = load("<< /Subtype /TrueType /BaseFont /Arial,Bold >>");
    EXPECT_EQ(download(own, "TrueType"), "");
    EXPECT_EQ(own->alias, "Arial-BoldMT");
    EXPECT_EQ(WFGetEncodingType(own), kWFEncodingByName);  // the printer's font has its own encoding

    // The resident face has weight 700, so plain Arial does not match it and a program is sent.
    const PDFont sent = load("<< /Subtype /TrueType /BaseFont /Arial >>");
    EXPECT_THAT(download(sent, "TrueType"), testing::HasSubstr("/FontName /LiberationSans def"));
    EXPECT_EQ(WFGetEncodingType(sent), kWFEncodingHost);
}

}  // namespace
}  // namespace vern::test
