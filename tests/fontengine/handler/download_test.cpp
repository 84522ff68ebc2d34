/*
 * Downloads fonts into a pretend printer and examines the PostScript that arrives. The client
 * callbacks find the Printer through the context pointer that download() passes, so its resident
 * fonts, flags and write limit steer what the server sends. Changes to client_ come before
 * start(), which hands it to the engine. One test also runs the job through Ghostscript, to show
 * that the text works and does not merely look right.
 */
#include <gmock/gmock.h>

#include <set>

#include "tests/common/filters.h"
#include "tests/fontengine/handler/engine_fixture.h"

namespace vern::fontengine {
namespace {

using namespace fonts;
using Client = T1HandlerClientProcs;
using testing::HasSubstr;

struct Printer {
    std::string job;
    std::set<std::string> fonts;
    uint32_t flags = 0;
    // The number of writes that still succeed: with 1, the first is stored and the second fails.
    int writesLeft = INT32_MAX;

    // What Ghostscript says when `program` follows the job.
    std::string run(const std::string& program) const {
        return test::pipeThrough("gs -q -dNODISPLAY -", job + program);
    }
};

class DownloadTest : public EngineFixture {
protected:
    DownloadTest() {
        // A name that wasDownloaded has recorded counts as resident until printer_ is replaced.
        client_.needsDownload = [](const char* name, Client::DownloadKind, void* context, uint32_t* flags) {
            *flags = static_cast<Printer*>(context)->flags;
            return !static_cast<Printer*>(context)->fonts.contains(name);
        };
        client_.wasDownloaded = [](const char* name, void* context) {
            static_cast<Printer*>(context)->fonts.insert(name);
        };
        client_.writePS = [](Bytes data, void* context) {
            Printer& printer = *static_cast<Printer*>(context);
            if (printer.writesLeft-- > 0) printer.job += asText(data);
            return printer.writesLeft >= 0;
        };
    }

    DownloadResult download(FontHandle font) { return server.download(kNoFont, &printer_, font); }

    Printer printer_;
};

TEST_F(DownloadTest, ABinarySegmentGoesAsTheChannelAllows) {
    // A hex line holds 64 digits, or 32 bytes, so 100 bytes make three full lines and a last one
    // of four bytes.
    const std::string bytes(100, '\xA5'), line = [] {
        std::string text;
        while (text.size() < 64) text += "A5";
        return text + '\n';
    }();
    const std::string program = test::asFontFile(blockFont());
    // The last two bytes are the PFB end marker. They come off so that a binary segment can
    // follow, its length of 0x64, or 100, stored low byte first, and then the marker goes back on.
    // The explicit 6 keeps the zero bytes of the header in the string.
    fonts_.write("Blocks",
                 program.substr(0, program.size() - 2) + std::string("\x80\x02\x64\0\0\0", 6) + bytes + "\x80\x03");
    start();
    const FontHandle font = open("Blocks");

    // A failure leaves nothing behind that would spoil the next try.
    printer_.writesLeft = 1;
    EXPECT_EQ(download(font), DownloadResult::WriteFailed);
    EXPECT_TRUE(printer_.fonts.empty());

    printer_ = {};
    EXPECT_EQ(download(font), DownloadResult::Done);
    EXPECT_THAT(printer_.job, HasSubstr(blockFont() + line + line + line + "A5A5A5A5%%EndFont\n"));
    printer_ = {.flags = Client::kBinaryChannel | Client::kReportNotSent};
    EXPECT_EQ(download(font), DownloadResult::Done);
    EXPECT_THAT(printer_.job, HasSubstr(blockFont() + bytes + "%%EndFont\n"));
    EXPECT_EQ(download(font), DownloadResult::NotSent);
    EXPECT_EQ(download(nullptr), DownloadResult::UnknownFont);
}

TEST_F(DownloadTest, ReencodedCopiesWorkOnAPrinter) {
    client_.reencodeOnDownload = true;
    start();
    const FontHandle copy = reencode(open("Blocks"), TestEncoding().set('x', "B"));
    EXPECT_EQ(download(copy), DownloadResult::Done);
    EXPECT_THAT(printer_.job, HasSubstr("/FontName /Blocks def\n/Encoding [\n/.notdef /.notdef "));

    // The font server has no name for the copy.
    const std::string width = " findfont 1000 scalefont setfont (x) stringwidth pop round =\n";
    // Blocks has no glyph for x and gives the 250 of .notdef. The copy maps x to B, which advances
    // 600.
    EXPECT_EQ(printer_.run("/Blocks" + width + "/" + width), "250.0\n600.0\n");
}

TEST_F(DownloadTest, AnInstanceIsBlendedFromItsBase) {
    start();
    // Weight 150 is the far end of the first axis and width 400 the near end of the second. That
    // is the second master alone, hence [0 1 0 0].
    EXPECT_EQ(download(open("Master_150_400")), DownloadResult::Done);
    EXPECT_THAT(printer_.job, HasSubstr("/Master_150_400 /Master findfont [0 1 0 0] makeblendedfont\n"));
    // The set sorts its names, so this shows that both fonts were sent but not in which order.
    EXPECT_THAT(printer_.fonts, testing::ElementsAre("Master", "Master_150_400"));
}

TEST_F(DownloadTest, ASubstituteHasALineForEachGlyph) {
    start();
    FSSubstFontDesc description{.bbox = {intToFixed(-100), intToFixed(900), intToFixed(800), intToFixed(-200)},
                                .stemV = 100,
                                .isLatinText = true};
    // The masters advance from 400 to 800. A, at 820, takes the widest design and 20 units more;
    // a, at 600, lies halfway; the hyphen, at 300, takes the narrowest, scaled by 300 / 400 = .75.
    // The stem of 100 is likewise halfway between 50 and 150.
    description.widths['A'] = 820;
    description.widths['a'] = 600;
    description.widths['-'] = 300;
    EXPECT_EQ(download(open("Lost", &description)), DownloadResult::Done);
    EXPECT_THAT(printer_.job, HasSubstr("{ [ -350 -265 FontMatrix transform 880 1075 FontMatrix transform ] }"));
    EXPECT_THAT(printer_.job,
                HasSubstr("/W .5 def\nW 1 820 20/A Y\n/V .5 def\nV .5 600/a L X\nW 0 300 .75/hyphen Z\n"));
}

}  // namespace
}  // namespace vern::fontengine
