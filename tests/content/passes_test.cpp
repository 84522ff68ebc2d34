// However a drawing is interrupted, it ends with the same pixels.
#include <set>

#include "content/page_content.h"
#include "document/document.h"
#include "tests/common/limits.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

using content::HeldContent;
using content::holdContent;

// Gives the tests a page busy enough to be interrupted many times, its pixels when drawn in one
// go, and a clock that moves without waiting.
class PassesTest : public PageTest {
protected:
    // A clock installed by one test must not stay in place for the next.
    ~PassesTest() override { VernSetClock(nullptr); }

    // Its marks are smooth, so one that is made twice shows.
    static std::string busyPage(int marks) {
        std::string content = "1 0 0 1 1 1 cm q 0 0 95 95 re W n\n";
        for (int index = 0; index < marks; ++index) {
            const std::string at = std::to_string(index * 7 % 90) + ".3 " + std::to_string(index * 13 % 89) + ".6";
            content += "q 1 0 0 1 " + at + " cm 0." + std::to_string(index % 10) + " G 0 0 m 3 1 5 4 2 6 c S ";
            // One mark in fifty, from index 49 on, draws the form and some text, so 1500 marks
            // draw the form 30 times.
            if (index % 50 == 49) content += "/A Do BT /F 9 Tf (ab) Tj [(c) -200 (d)] TJ ET ";
            // The four data bytes of this 4 by 1 image include (, Q and <, so they must be taken
            // by length and not read as syntax.
            if (index % 9 == 0) content += "3 0 0 3 0 0 cm BI /W 4 /H 1 /BPC 8 /CS /G ID (Q<] EI ";
            content += "Q\n";
        }
        // The gaps become objects 5, 7 and 9, which puts the form at 6 and the font at 8. With
        // some 20000 bytes between them, they arrive at different times when the file is delivered
        // in small steps.
        const std::string gap = "(" + std::string(20000, ' ') + ")";
        return pageFile(
            content + "Q", "/XObject << /A 6 0 R >> /Font << /F 8 0 R >>",
            {gap, form("0 0 m 4 7 l S"), gap, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>", gap});
    }

    std::string drawnAtOnce(const std::string& file) {
        const Sheet sheet;
        sheet.draw(pageOf(file));
        return sheet.pixels();
    }

    static void tickAtEveryLook() {
        // Each look moves time on by 16, so where a slice ends depends on the number of looks and
        // not on the speed of the machine.
        VernSetClock([] {
            static uint32_t now = 0;
            return now += 16;
        });
    }
};

TEST_F(PassesTest, InTimeSlices) {
    const std::string file = busyPage(600);
    const std::string expected = drawnAtOnce(file);
    const HeldContent content = holdContent(pageOf(file));
    tickAtEveryLook();
    for (const int32_t ticks : {1, 70}) {  // while it is parsed, and afterwards
        const Sheet sheet;
        int slices = 1;
        while (!sheet.drawSlice(content.get(), ticks)) ++slices;
        EXPECT_GT(slices, 20);
        // Asking again after the end must report that all is done and add no marks, as the pixels
        // then show.
        EXPECT_TRUE(sheet.drawSlice(content.get(), ticks));
        EXPECT_TRUE(sheet.pixels() == expected);
        EXPECT_TRUE(PDContentWasDrawn(content.get()));
        PDContentResetDrawing(content.get());
    }
}

TEST_F(PassesTest, WhileTheBytesArrive) {
    const std::string file = busyPage(1500);
    const std::string expected = drawnAtOnce(file);

    // Of all that the library asks for, it gets only the first bytes that it lacks where it last tried to read.
    ProgressiveFileSys& server = serve(file, ProgressiveFileSys::Kind::Progressive);
    const OwnedFile opened(server.open());
    constexpr int32_t kStep = 1024;
    std::set<int32_t> delivered;
    server.onYield = [&] {
        // Rounds the position down to its block, such as 2500 to 2048, then moves on to the first
        // block not yet sent. The insert fails for a block already sent, so each call delivers a
        // new one and the waiting loops make progress.
        int32_t offset = KSFileGetPos(opened.get()) / kStep * kStep;
        while (!delivered.insert(offset).second) offset += kStep;
        server.deliver({offset, kStep});
    };
    PDDoc doc = nullptr;
    while (raisedBy([&] { doc = PDDocOpenFromKSFile(opened.get(), nullptr, false); }) != 0) server.onYield();
    const document::HeldDocument held(doc);
    const HeldContent content = holdContent(PDDocAcquirePage(doc, 0));

    const Sheet sheet;
    int slices = 1;
    for (; !sheet.drawSlice(content.get(), 1000); ++slices) server.onYield();
    EXPECT_GT(slices, 20);
    EXPECT_TRUE(sheet.pixels() == expected);
}

TEST_F(PassesTest, Cancelled) {
    const std::string file = busyPage(600);
    const std::string expected = drawnAtOnce(file);
    const PDPage page = pageOf(file);
    tickAtEveryLook();
    // Says yes at the fifth call alone. The count is still 5 afterwards only if nothing asks again
    // once told to stop.
    const PDCancelProc cancel = [](void* calls) -> KSBool { return ++*static_cast<int*>(calls) == 5; };
    for (int pass = 0; pass < 2; ++pass) {  // while it is parsed, and afterwards
        const Sheet partial, whole;
        int calls = 0;
        PDPageDrawContents(page, partial.port, partial.textServer, kFixedOne, 0, nullptr, cancel, &calls);
        EXPECT_EQ(calls, 5);
        EXPECT_TRUE(PDPageWasCancelled(page));
        EXPECT_FALSE(partial.pixels() == expected);
        // Graphics states saved before the stop must be restored on the way out.
        EXPECT_EQ(graphics::GFGetSaveLevel(partial.port), 0);
        whole.draw(page);
        EXPECT_FALSE(PDPageWasCancelled(page));
        EXPECT_TRUE(whole.pixels() == expected);
    }
}

TEST_F(PassesTest, WhileEverythingIsPurged) {
    const std::string file = busyPage(1500);
    const std::string expected = drawnAtOnce(file);
    const HeldContent content = holdContent(pageOf(file));
    tickAtEveryLook();
    // Passed as the cancel procedure so that it runs in the middle of the drawing. It calls the
    // memory callbacks until they have nothing more to give, and returns false so that the drawing
    // goes on.
    const PDCancelProc purge = [](void*) -> KSBool {
        while (MemInvokeClientCallbacks(INT32_MAX)) continue;
        return false;
    };
    for (int pass = 0; pass < 2; ++pass) {
        const Sheet sheet;
        EXPECT_TRUE(
            PDContentDraw(content.get(), sheet.port, sheet.textServer, kFixedOne, 0, 0, nullptr, purge, nullptr));
        // The parsed list was purged while in use, so it is not whole at the end. The count below
        // must still find all 30 uses of the form.
        EXPECT_FALSE(content->driver.isComplete());
        EXPECT_TRUE(sheet.pixels() == expected);
    }
    EXPECT_EQ(PDContentGetXObjectRects(content.get(), nullptr), 30);
}

TEST_F(PassesTest, AfterAnyFailedAllocation) {
    const std::string file =
        pageFile("q 0 0 50 50 re W n [2] 0 d /A Do Q /A Do", "/XObject << /A 5 0 R >>", {form("0 0 m 90 70 l S")});
    const std::string expected = drawnAtOnce(file);
    // Each round lets one more allocation succeed, so the failure moves through the draw step by
    // step until a round has none.
    for (uint64_t successes = 0, failed = 1; failed; ++successes) {
        const PDDoc doc = open(file);
        const PDPage page = PDDocAcquirePage(doc, 0);
        const Sheet spoiled, sheet;
        failed = raisedBy([&] {
            const FailingAllocations failing(successes);
            spoiled.draw(page);
        });
        // A failure may be raised or only kept on the page, and the loop must go on for either.
        failed |= PDPageGetError(page);
        PDPageRelease(page);
        const PDPage again = PDDocAcquirePage(doc, 0);
        sheet.draw(again);
        EXPECT_TRUE(sheet.pixels() == expected) << successes;
        PDPageRelease(again);
        PDDocClose(doc);
    }
}

TEST_F(PassesTest, AnEditShowsEvenWhileTheOldContentIsHeld) {
    const PDPage page =
        pageOf(pageFile("0 0 9 9 re f", "", {PdfBuilder::stream("", "1 0 0 rg 0 0 9 9 re f")}, "/New 5 0 R"));
    const Sheet sheet;
    sheet.draw(page);
    HeldContent old = holdContent(page);
    PDPageAddOvoContents(page, OvoDictGet(PDPageGetOvoObj(page), intern("New")));
    old.reset();
    sheet.draw(page);
    EXPECT_EQ(sheet.at(4, 4), Sheet::kRed);
}

TEST_F(PassesTest, AContentInUseIsNotShared) {
    const PDPage page = openPage("0 0 9 9 re f");
    const PDContent own = PDPageAcquireContent(page);
    const PDContent second = PDPageAcquireContent(page);
    EXPECT_NE(own, second);
    PDContentRelease(second);
    PDContentRelease(own);
    EXPECT_RAISES(GeneralError::ReleasedTooOften, PDContentRelease(own));

    // With both contents given back, the page hands out the first one again. While that one runs,
    // its own callback may not start it a second time.
    const HeldContent again = holdContent(page);
    EXPECT_EQ(again.get(), own);
    const auto reenter = [&](content::Machine&, content::Element) { return Sheet().drawSlice(own, 0); };
    EXPECT_RAISES(ContentError::AlreadyRunning, own->pass({.elementCallback = reenter}));
}

}  // namespace
}  // namespace vern::test
