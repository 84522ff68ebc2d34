/*
 * Drives the page cache's idle work by hand and reads back a log of what it did. A test notes a
 * page as shown with show(), runs one step with idle(), then asks cached() or draws to a Window.
 * start() puts spies between the cache and its own procedures; they write the log, move the manual
 * clock and can fail or call back into the cache. The spies reach the test through a static
 * pointer, so only one fixture can be in use at a time.
 */
#include "content/page_cache/page_cache.h"

#include "tests/common/limits.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

// start() passes kSlow as the limit in ticks, so 12 is just enough for a page to be prepared and
// 11 is just too little.
constexpr int32_t kSlow = 12, kFast = 11;
constexpr int32_t kPageBytes = 100 * 100 * 3;
constexpr int32_t kNoLimit = -1;
constexpr uint32_t kTick = 16;

// A window, and a port on it.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    ~Window() {
        GFDisposePort(port);
        VernWindowDestroy(window);
    }

    // The view points into the window's own bits, so it is good only while the window lives, and
    // it shows whatever is drawn later.
    std::string_view pixels() const {
        const VernPixels all = VernDCGetPixels(VernWindowGetDC(window));
        return {reinterpret_cast<const char*>(all.bits), size_t(all.rowBytes) * all.height};
    }
    bool isBlank() const { return pixels().find_first_not_of('\xFF') == std::string_view::npos; }

    const HWND window = VernWindowCreate(260, 260);
    const GFPort port = GFNewWindowPort(window, nullptr);
};

KSBool always(void*) { return true; }

// The library's own cache, with a spy in front of the procedures that take time or may fail.
class PageCache : public PageTest {
protected:
    PageCache() { self = this; }

    // The first initialization fills in the library's own procedures, which are copied to own; the
    // second installs the spies, which forward to that copy. The cache also gets the address of
    // own.memory, so the fixture has to outlive its use.
    void start(int32_t maxBytes) {
        PDPageCacheInit(maxBytes, 2 * kFixedOne, kSlow, true);
        own = content::pageCache.procs;
        // Phase 0 is the drawing and phase 1 the loading, so a full step logs L, l, D, the page
        // number and d.
        PDPageCacheInitialize(
            maxBytes, &own.memory, [](KSBool begin, uint16_t phase) { self->log += (begin ? "DL" : "dl")[phase]; },
            drawPage, own.newBitmap, own.freeBitmap,
            [](void*, GFDevice*, void*) -> KSBool { return !self->bitmapsAreLost; }, nullptr, nullptr);
        PDPageCacheSetDevice(this);
    }

    // Moves the clock by 12 * 16 = 192 for a slow page and by 11 * 16 = 176 for a fast one.
    // cancelProc is called unchecked although idle() passes null, so the cache has to supply one
    // of its own. It is asked after whileDrawing, so what happened there can still stop the
    // drawing.
    static KSBool drawPage(void* data, PDPage page, GFPort port, GFDevice* bitmap, void* extra, Fixed scale,
                           PDCancelProc cancelProc, void* cancelData) {
        self->log += std::to_string(PDPageGetNumber(page));
        ManualClock::advance(self->drawTicks * kTick);
        if (self->whileDrawing) self->whileDrawing();
        return !cancelProc(cancelData) &&
               self->own.drawPage(data, page, port, bitmap, extra, scale, cancelProc, cancelData);
    }

    // The references rely on objects being numbered from 1 in the order they are added: the stream
    // is 3 and the pages, which all share it, are 4 to 7.
    PDDoc document(const std::string& content = "10 10 30 30 re f") {
        PdfBuilder pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Count 4 /Kids [4 0 R 5 0 R 6 0 R 7 0 R] /MediaBox [0 0 100 100] >>");
        pdf.addStream("", content);
        for (int page = 0; page < 4; ++page) pdf.add("<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>");
        return open(pdf.finish());
    }

    static void show(PDDoc doc, int32_t page, int32_t ticks, int32_t next = -1) {
        PDPageCacheNoteRenderedPage(doc, page, kFixedOne, doc, next, kFixedOne, ticks);
    }

    // What one idle call did: L and l enclose the loading, D and d the drawing, with the page's number.
    std::string idle() {
        log.clear();
        EXPECT_FALSE(PDPageCacheDoSomething(nullptr, nullptr));
        return log;
    }

    static std::string cached(PDDoc doc) {
        std::string pages;
        for (int page = 0; page < 4; ++page)
            if (PDPageCacheIsPageCached(doc, page, kFixedOne)) pages += std::to_string(page);
        return pages;
    }

    static inline PageCache* self;
    ManualClock clock;
    content::BitmapProcs own;
    std::string log;
    int32_t drawTicks = kSlow;
    bool bitmapsAreLost = false;
    std::function<void()> whileDrawing;
};

TEST_F(PageCache, AWindowASectionAndAHitShowTheSamePixels) {
    start(kNoLimit);
    const std::string content =
        "1 0 0 rg 30 40 m 90 50 l 60 90 20 80 30 40 c B 0 g BT /F 14 Tf 25 100 Td (Quick fox) Tj "
        "0 0 1 rg /F 5 Tf 0 -8 Td (small and blue) Tj ET q 30 0 0 20 100 40 cm BI /W 2 /H 1 /BPC 8 /CS /RGB ID az09AZ "
        "EI Q";
    const std::string fonts = "/Font << /F << /Subtype /Type1 /BaseFont /Times-Roman >> >>";
    constexpr Fixed kScale = 3 * kFixedOne / 2;

    for (const int rotation : {0, 90, 180, 270}) {
        for (const uint16_t smoothBelow : {0, 100}) {
            SCOPED_TRACE(testing::Message() << rotation << " degrees, smooth below " << smoothBelow);
            PDPrefSetAntialiasLevel(smoothBelow);
            const PDPage page =
                openPage(content, fonts, "/CropBox [20 30 140 130] /Rotate " + std::to_string(rotation));
            const PDDoc doc = PDPageGetDoc(page);
            FixedMatrix matrix;
            PDPageGetFlippedMatrix(page, &matrix);
            // Scaled by 1.5, the 120 by 100 crop box is 180 by 150 pixels, or 150 by 180 when
            // turned, and with the offset of 17 and 33 it still fits in the window.
            matrix = concat({kScale, 0, 0, kScale, intToFixed(17), intToFixed(33)}, matrix);

            const Window direct, hit, copied;
            PDPageDrawContentsToWindow(page, direct.window, VernWindowGetDC(direct.window), false, &matrix, nullptr,
                                       nullptr, nullptr);
            ASSERT_FALSE(direct.isBlank());

            GFConcat(hit.port, &matrix);
            PDPageCacheNoteRenderedPage(doc, 0, kScale, nullptr, -1, 0, kSlow);
            EXPECT_FALSE(PDPageCacheDrawPage(hit.port, doc, 0, kScale));
            EXPECT_EQ(idle(), "LlD0d");
            EXPECT_TRUE(PDPageCacheDrawPage(hit.port, doc, 0, kScale));
            EXPECT_TRUE(hit.pixels() == direct.pixels());

            // Drawn 5 pixels too far to the left, and moved back.
            matrix.h -= intToFixed(5);
            // Moved left, the page starts at 12 and 33 and ends at most at 192 and 213, so these
            // bounds hold all of it.
            const Rect16 bounds{4, 20, 220, 240};
            const PDContent parsed = PDPageAcquireContent(page);
            const PDBitmapSection section = PDBitmapSectionCreateFromContent(parsed, -1, &matrix, &bounds, nullptr,
                                                                             kScale, false, nullptr, nullptr, nullptr);
            PDContentRelease(parsed);
            PDBitmapSectionDrawToPort(section, copied.port, intToFixed(5), 0);
            PDBitmapSectionDestroy(section);
            EXPECT_TRUE(copied.pixels() == direct.pixels());
        }
    }
}

TEST_F(PageCache, PreparesTheCurrentPageIfSlowAndThenTheNext) {
    start(kNoLimit);
    const PDDoc doc = document();
    show(doc, 0, kSlow, 1);
    EXPECT_EQ(idle(), "LlD0d");
    EXPECT_EQ(idle(), "LlD1d");
    EXPECT_EQ(idle(), "");
    EXPECT_EQ(cached(doc), "01");

    // Fast pages are only noted.
    drawTicks = kFast;
    // Page 2 was reported as fast and is skipped. Page 3 is drawn ahead, but as that takes only 11
    // ticks its bitmap is not kept.
    show(doc, 2, kFast, 3);
    EXPECT_EQ(idle(), "LlD3d");
    EXPECT_EQ(idle(), "");
    EXPECT_EQ(cached(doc), "01");
    // Now page 3 is the current page and the reported 12 ticks count, so its bitmap is kept
    // although the drawing itself again takes 11.
    show(doc, 3, kSlow);
    EXPECT_EQ(idle(), "LlD3d");
    EXPECT_EQ(cached(doc), "013");

    // Another scale drops a bitmap, and too great a one is not prepared.
    PDPageCacheNoteRenderedPage(doc, 0, 3 * kFixedOne, doc, 1, 3 * kFixedOne, kSlow);
    EXPECT_EQ(idle(), "");
    EXPECT_EQ(cached(doc), "3");

    PDPageCacheSetDLOnly(true);
    show(doc, 0, kSlow);
    EXPECT_EQ(idle(), "Ll");
}

TEST_F(PageCache, NeedsADeviceAgainAfterItWasOff) {
    start(kNoLimit);
    const PDDoc doc = document();
    show(doc, 0, kSlow);
    idle();
    PDPageCacheOff();
    PDPageCacheOn();
    // Turning the cache off loses the bitmaps and the device but not the noted page, which is
    // prepared below without another show().
    EXPECT_EQ(idle() + cached(doc), "");
    PDPageCacheSetDevice(this);
    EXPECT_EQ(idle(), "LlD0d");

    // An Enable with no Disable before it is not saved up: a single Disable afterwards still takes
    // effect.
    PDPageCacheEnable();
    PDPageCacheDisable();
    EXPECT_TRUE(PDPageCacheIsDisabled());
}

TEST_F(PageCache, KeepsNothingOfADrawingThatIsCancelledOrFails) {
    start(kNoLimit);
    const PDDoc doc = document();
    show(doc, 0, kSlow);
    EXPECT_TRUE(PDPageCacheDoSomething(always, nullptr));
    EXPECT_EQ(cached(doc), "");
    EXPECT_EQ(content::pageCache.entries.usedBytes(), 0);
    EXPECT_EQ(idle(), "LlD0d");

    const PDDoc damaged = document("Q");
    show(damaged, 0, kSlow);
    EXPECT_EQ(idle(), "LlD0d");
    EXPECT_EQ(cached(damaged), "");
    EXPECT_EQ(PDDocGetNumErrors(damaged), 1);
}

TEST_F(PageCache, StaysWithinItsBudgetByEvictingTheLeastRecentlyUsed) {
    start(2 * kPageBytes + 5000);
    const PDDoc doc = document();
    // The budget of 65,000 bytes holds two bitmaps of 30,000 but not three. Showing page 0 again
    // makes page 1 the oldest, so page 2 displaces page 1, and PDPageCacheFreeSomeMem() then gives
    // up page 0.
    for (const int page : {0, 1, 0, 2}) {
        show(doc, page, kSlow);
        idle();
        EXPECT_LE(content::pageCache.entries.usedBytes(), 2 * kPageBytes + 5000);
    }
    EXPECT_EQ(cached(doc), "02");
    EXPECT_TRUE(PDPageCacheFreeSomeMem());
    EXPECT_EQ(cached(doc), "2");

    // The current page is not given up for the next, which is not tried again.
    start(kPageBytes + 5000);
    show(doc, 0, kSlow, 1);
    EXPECT_EQ(idle(), "LlD0d");
    // Page 1 is loaded and its drawing phase begins and ends, but with no room for a bitmap the
    // draw procedure is not reached, so the log has no number.
    EXPECT_EQ(idle(), "LlDd");
    EXPECT_EQ(idle(), "");
    EXPECT_EQ(cached(doc), "0");
}

TEST_F(PageCache, ForgetsADocumentThatChangesOrCloses) {
    start(kNoLimit);
    const PDDoc doc = document(), other = document();
    for (const PDDoc one : {other, doc}) {
        show(one, 0, kSlow, 1);
        idle();
    }
    PDDocDidChangePagesBROADCAST(doc, 0, 0, 0, 0);
    EXPECT_EQ(idle() + cached(doc), "");
    EXPECT_EQ(cached(other), "0");

    show(other, 0, kSlow, 1);
    PDDocClose(other);
    EXPECT_EQ(content::pageCache.entries.usedBytes(), 0);
    EXPECT_EQ(idle(), "");
}

TEST_F(PageCache, SurvivesWhatTheHostDoesDuringADrawing) {
    start(kNoLimit);
    const PDDoc doc = document();
    const Window window;
    show(doc, 0, kSlow, 1);
    idle();
    // Page 0 is cached, but during a drawing the cache answers false to both calls and starts no
    // second step, which would add letters to the log. The flush drops page 0 and also the page 1
    // being drawn.
    whileDrawing = [&] {
        EXPECT_FALSE(PDPageCacheDrawPage(window.port, doc, 0, kFixedOne));
        EXPECT_FALSE(PDPageCacheDoSomething(nullptr, nullptr));
        PDPageCacheFlushDoc(doc);
    };
    EXPECT_EQ(idle(), "LlD1d");
    EXPECT_EQ(cached(doc), "");

    whileDrawing = [&] { PDDocClose(doc); };
    show(doc, 0, kSlow, 1);
    EXPECT_EQ(idle(), "LlD0d");
    EXPECT_EQ(content::pageCache.entries.usedBytes(), 0);
}

TEST_F(PageCache, AnswersTrueOnlyIfItCopied) {
    start(kNoLimit);
    const PDDoc doc = document("0 0 100 100 re f");
    show(doc, 0, kSlow);
    idle();

    const Window magnified, placed;
    const FixedMatrix thousandfold{intToFixed(1000), 0, 0, intToFixed(1000), 0, 0};
    GFConcat(magnified.port, &thousandfold);
    GFConcat(magnified.port, &thousandfold);
    EXPECT_FALSE(PDPageCacheDrawPage(magnified.port, doc, 0, kFixedOne));

    bitmapsAreLost = true;
    EXPECT_FALSE(PDPageCacheDrawPage(placed.port, doc, 0, kFixedOne));
    EXPECT_TRUE(placed.isBlank());

    bitmapsAreLost = false;
    PDPageCacheSetOrigin(98, 99);
    EXPECT_TRUE(PDPageCacheDrawPage(placed.port, doc, 0, kFixedOne));
    // With the origin at 98, 99 the window's corner shows the last 2 columns of the last row of
    // the black page: 2 pixels of 3 bytes, so byte 5 is the last that is not white.
    EXPECT_EQ(placed.pixels().find_last_not_of('\xFF'), 2 * 3 - 1U);
}

TEST_F(PageCache, LeaksNothingWhicheverAllocationFails) {
    PDPageCacheInit(kNoLimit, kFixedOne, kSlow, true);
    PDPageCacheSetDevice(this);
    const PDDoc doc = document();
    // Each round lets one more allocation succeed until the page gets cached. failing ends with
    // the loop body, so cached() and show() run with memory available, and a failed round must
    // leave the cache usable for the next.
    for (uint64_t successes = 0; cached(doc).empty(); ++successes) {
        ASSERT_LT(successes, 1000U);
        show(doc, 0, kSlow);
        const FailingAllocations failing(successes);
        PDPageCacheDoSomething(nullptr, nullptr);
    }
    const Window window;
    PDPageCacheSetOrigin(0, 0);
    EXPECT_TRUE(PDPageCacheDrawPage(window.port, doc, 0, kFixedOne));
    EXPECT_FALSE(window.isBlank());
}

}  // namespace
}  // namespace vern::test
