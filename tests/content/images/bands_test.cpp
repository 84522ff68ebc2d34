// However an image's samples reach the port, the pixels are the same.
#include "content/images/image_cache.h"
#include "content/page_content.h"
#include "document/document.h"
#include "tests/common/limits.h"
#include "tests/content/images/image_page.h"

namespace vern::test {
namespace {

using content::HeldContent;
using content::holdContent;

// Draws the same image by different routes and compares the pixels byte for byte with a picture
// made the plain way: inline in the content, band by band from the file, through the image cache,
// in time slices, with little memory, and from a file that is still arriving. Two tests look at
// the cache itself, one by counting file accesses and one by handling its entries. The order of
// draws matters, since one that finishes may leave the image in the cache for the next.
class BandsTest : public ImageTest {
protected:
    // Three bands.
    static constexpr const char* kPhotograph = "/W 400 /H 401 /BPC 8 /CS /RGB";
    static constexpr uint32_t kPhotographBytes = 400 * 401 * 3;

    // The clock is shared by the whole process, so the false one of InTimeSlices must not outlive
    // its test.
    ~BandsTest() override { VernSetClock(nullptr); }

    std::string photograph(size_t bytes = kPhotographBytes) { return xobjectFile(kPhotograph, noise(bytes)); }

    // Of the file opened last.
    bool drawingReadsFile(PDPage page, PDDrawOptions options = 0) {
        // Only the change in the count tells anything, and only if the page belongs to the file
        // opened last: lastFile() follows the latest open.
        const int64_t before = lastFile().accesses();
        pixelsOf(page, options);
        return lastFile().accesses() > before;
    }
};

TEST_F(BandsTest, BandedCachedAndInMemoryAgree) {
    PDInitImageCache(1 << 20);
    // Sizes are in bytes, with rows padded to whole ones: 16001 samples of one bit take 2001
    // bytes. The largest image, 2001 * 301 = 602301 bytes, still fits the cache of 1048576.
    const std::pair<const char*, size_t> images[] = {
        {kPhotograph, kPhotographBytes},
        {"/W 16001 /H 301", 2001 * 301},
        {"/W 16001 /H 101 /IM true", 2001 * 101},
        {"/W 65535 /H 7 /BPC 8 /CS [/I /G 1 (az)]", 65535 * 7},
    };
    for (const auto& [entries, size] : images) {
        // Sides that fall between pixels, a turned image, and one upside down of which a clip
        // leaves a strip 9 high.
        for (const char* placement :
             {"90.5 0 0 80.3 3.2 7.7 cm ", "60 30 -30 60 35 2 cm ", "10 41 80 9 re W n 100 0 0 -110 0 105 cm "}) {
            SCOPED_TRACE(std::string(entries) + " " + placement);
            const std::string samples = noise(size);
            const std::string inMemory = pixelsOf(pageOf(inlineFile(entries, samples, placement)));
            const PDPage page = pageOf(xobjectFile(entries, samples, placement));
            // Without this, pictures that are all blank would agree too.
            EXPECT_TRUE(inMemory != Sheet().pixels());
            // This draw must come first. It goes past the cache, the next one fills the cache, and
            // the last one finds the image there.
            EXPECT_TRUE(pixelsOf(page, kPDDrawForPageCache) == inMemory) << "banded";
            EXPECT_TRUE(pixelsOf(page) == inMemory) << "on the way into the cache";
            EXPECT_TRUE(pixelsOf(page) == inMemory) << "out of the cache";
        }
    }
}

TEST_F(BandsTest, InTimeSlices) {
    const PDPage page = pageOf(photograph());
    const std::string expected = pixelsOf(page);
    const HeldContent content = holdContent(page);
    PDContentResetDrawing(content.get());
    // Each look at the clock moves it on by 100 while a slice is given 1 tick, so a slice is over
    // whenever the time is checked.
    VernSetClock([] {
        static uint32_t now = 0;
        return now += 100;
    });

    const Sheet sheet;
    int slicesWithNews = 0;
    for (bool finished = false; !finished;) {
        const std::string before = sheet.pixels();
        finished = sheet.drawSlice(content.get(), 1);
        // A slice may end without painting, so only those that changed the sheet are counted: one
        // for each band.
        slicesWithNews += sheet.pixels() != before;
    }
    EXPECT_EQ(slicesWithNews, 3);
    EXPECT_TRUE(sheet.pixels() == expected);
}

TEST_F(BandsTest, WithLittleMemory) {
    const PDPage page = pageOf(photograph());
    const std::string expected = pixelsOf(page);
    // The samples take 481200 bytes, some sixteen times the limit, which begins only after the
    // expected picture is made.
    const MemoryLimit limit(30'000);
    EXPECT_TRUE(pixelsOf(page) == expected);
}

TEST_F(BandsTest, ALateImageIsLeftOutUntilItArrives) {
    const std::string file = photograph();
    const std::string expected = pixelsOf(pageOf(file));
    PDInitImageCache(1 << 20);

    ProgressiveFileSys& server = serve(file, ProgressiveFileSys::Kind::Progressive);
    const OwnedFile opened(server.open());
    const auto size = int32_t(file.size());
    // The first half brings the objects before the image and the upper part of its samples; the
    // last 8192 bytes bring the end of the file, from which a PDF is opened.
    server.deliver({0, size / 2});
    server.deliver({size - 8192, 8192});
    server.onYield = [&] { FAIL() << "waited for the image"; };
    const document::HeldDocument doc(PDDocOpenFromKSFile(opened.get(), nullptr, false));
    const PDPage page = PDDocAcquirePage(doc.get(), 0);
    const HeldContent content = holdContent(page);

    const Sheet sheet;
    const auto draw = [&] {
        return PDContentDrawForXObject(content.get(), -1, sheet.port, sheet.textServer, kFixedOne, 0, 0, nullptr,
                                       nullptr, nullptr);
    };
    EXPECT_FALSE(draw());
    // Rows arrive from the top of the image and y grows upwards, so the picture is there at 90 but
    // not yet at 10.
    EXPECT_NE(sheet.at(50, 90), Sheet::kWhite);
    EXPECT_EQ(sheet.at(50, 10), Sheet::kWhite);
    server.deliver({0, size});
    // The same sheet is drawn on again, and the earlier attempt must leave neither a trace in the
    // pixels nor an entry in the log.
    EXPECT_TRUE(draw());
    EXPECT_TRUE(sheet.pixels() == expected);
    EXPECT_EQ(firstLogged(page).first, 0U);
}

// A file that is still arriving is read in small helpings; a row longer than one still makes a band of its own.
TEST_F(BandsTest, RowsLongerThanAHelpingOfAnArrivingFile) {
    for (const char* entries : {"/W 3000 /H 50 /BPC 8 /CS /RGB", "/W 40000 /H 30 /BPC 1", "/W 40000 /H 30 /IM true"}) {
        SCOPED_TRACE(entries);
        // A row takes 9000 bytes in the first image and 5000 in the others, which leave the rest
        // of the noise unused.
        const std::string file = xobjectFile(entries, noise(3000 * 50 * 3));
        const std::string expected = pixelsOf(pageOf(file));
        EXPECT_TRUE(expected != Sheet().pixels());

        ProgressiveFileSys& server = serve(file, ProgressiveFileSys::Kind::Progressive);
        const OwnedFile opened(server.open());
        server.deliver({0, int32_t(file.size())});
        const document::HeldDocument doc(PDDocOpenFromKSFile(opened.get(), nullptr, false));
        const PDPage page = PDDocAcquirePage(doc.get(), 0);
        EXPECT_TRUE(pixelsOf(page) == expected);
        PDPageRelease(page);
    }
}

TEST_F(BandsTest, TheCacheKeepsOnlyWholeImages) {
    // Exactly the size of one photograph, so a whole one can be kept.
    PDInitImageCache(kPhotographBytes);
    const PDPage tooShort = pageOf(photograph(kPhotographBytes - 1));
    pixelsOf(tooShort);
    EXPECT_EQ(firstLogged(tooShort).first, codeOf(ContentError::ImageDataTooShort));
    EXPECT_TRUE(drawingReadsFile(tooShort));

    const PDPage page = pageOf(photograph());
    const Sheet sheet;
    // The top of the sheet is painted first, so ink at y = 99 means that a band is done.
    const PDCancelProc cancelAfterFirstBand = [](void* data) -> KSBool {
        return static_cast<const Sheet*>(data)->at(50, 99) != Sheet::kWhite;
    };
    PDPageDrawContents(page, sheet.port, sheet.textServer, kFixedOne, 0, nullptr, cancelAfterFirstBand,
                       const_cast<Sheet*>(&sheet));
    EXPECT_TRUE(PDPageWasCancelled(page));
    EXPECT_EQ(sheet.at(50, 0), Sheet::kWhite);

    // The cancelled draw kept nothing, so this one reads the file and fills the cache, and the
    // next needs no reading. The last reads again although the image is cached.
    EXPECT_TRUE(drawingReadsFile(page));
    EXPECT_FALSE(drawingReadsFile(page));
    EXPECT_TRUE(drawingReadsFile(page, kPDDrawForPageCache));
}

TEST_F(BandsTest, TheCacheGivesUpTheOldestIdleEntry) {
    content::PDImageCache cache(30);
    const auto key = [](uint64_t stream, uint32_t size = 10) { return content::PDImageCache::Key{1, stream, size}; };
    for (const uint64_t stream : {1, 2, 3}) cache.insert(key(stream))->complete = true;
    // An entry larger than the whole cache is refused, and nothing is given up for it.
    EXPECT_FALSE(cache.insert(key(4, 31)));

    const auto inUse = cache.lookUp(key(1));
    // Looking up 3 before 2 makes 3 the one used longest ago. Entry 1 is older still, but inUse
    // holds it, so inserting 4 pushes out 3.
    EXPECT_TRUE(cache.lookUp(key(3)) && cache.lookUp(key(2)));
    const auto unfinished = cache.insert(key(4));
    EXPECT_TRUE(unfinished && !cache.lookUp(key(4)));
    EXPECT_TRUE(!cache.lookUp(key(3)) && cache.lookUp(key(2)));

    MemInvokeClientCallbacks(kMemReleaseSome);
    EXPECT_TRUE(!cache.lookUp(key(2)) && cache.lookUp(key(1)));
    // Entries 1 and 4 are both held and take 20 of the 30, so 11 more cannot fit.
    EXPECT_FALSE(cache.insert(key(5, 11)));
}

TEST_F(BandsTest, AnyAllocationMayFail) {
    PDInitImageCache(1 << 20);
    const std::string file =
        xobjectFile("/W 800 /H 400", noise(40000),
                    "50 0 0 50 0 0 cm BI /W 2 /H 1 /CS [/I [/CG << >>] 1 (ab)] /F /AHx ID 40> EI 1 0 0 1 1 1 cm ");
    const std::string expected = pixelsOf(pageOf(file));
    for (uint64_t successes = 0; successes < 80; ++successes) {
        const PDPage page = pageOf(file);
        const Sheet sheet;
        // An error is allowed here, whichever it is. Only the drawing runs with failures; the page
        // and the sheet are made before.
        raisedBy([&] {
            const FailingAllocations failing(successes, 2);
            sheet.draw(page);
        });
        PDDocClose(PDPageGetDoc(page));
    }
    EXPECT_TRUE(pixelsOf(pageOf(file)) == expected);
}

}  // namespace
}  // namespace vern::test
