/*
 * Draws parts of a page, or a single object, to a sheet and checks the pixels. drawSection() makes
 * a section from the page's content, copies it to the sheet and tells whether there was one; an
 * error pointer also asks for sections that were not finished. Sections can be made only after
 * PDPageCacheInit(), though a budget of 0 will do.
 */
#include "support/files/errors.h"
#include "tests/common/limits.h"
#include "tests/content/drawn_page.h"

namespace vern::test {
namespace {

class Pieces : public PageTest {
protected:
    // Answers whether there was a section, and copies it to the sheet.
    bool drawSection(PDPage page, Rect16 bounds, KSErrorCode* error = nullptr, PDCancelProc cancelProc = nullptr,
                     int32_t xobjectLimit = -1) const {
        // Released by the pointer, since making the section may raise.
        const std::unique_ptr<PDContentRec, void (*)(PDContent)> content(PDPageAcquireContent(page), PDContentRelease);
        const PDBitmapSection section =
            PDBitmapSectionCreateFromContent(content.get(), xobjectLimit, &kIdentityMatrix, &bounds, nullptr, kFixedOne,
                                             error != nullptr, error, cancelProc, nullptr);
        // After a cancel the section can be null here, so both calls have to accept that.
        PDBitmapSectionDrawToPort(section, sheet.port, 0, 0);
        PDBitmapSectionDestroy(section);
        return section != nullptr;
    }

    static constexpr Rect16 kBounds{10, 20, 60, 70};
    Sheet sheet;
};

TEST_F(Pieces, ASectionHoldsItsBoundsAndItsFirstXObjects) {
    const PDPage page = pageOf(pageFile("0 0 100 100 re f /Red Do /Blue Do", "/XObject << /Red 5 0 R /Blue 6 0 R >>",
                                        {form("1 0 0 rg 30 30 9 9 re f"), form("0 0 1 rg 30 30 9 9 re f")}));
    EXPECT_RAISES(GeneralError::BadArgument, drawSection(page, kBounds));
    PDPageCacheInit(0, kFixedOne, 0, false);
    EXPECT_RAISES(GeneralError::BadArgument, drawSection(page, {10, 20, 9, 70}));
    // 60,000 pixels are more than a signed 16-bit width can hold, while the empty bounds below are
    // allowed.
    EXPECT_RAISES(GeneralError::Exhausted, drawSection(page, {-30000, 0, 30000, 1}));
    EXPECT_TRUE(drawSection(page, {5, 5, 5, 5}));

    KSErrorCode error = 1;
    // Red and Blue fill the same square, so its color shows the effect of the limit 0: the first
    // XObject is drawn and the second is not.
    EXPECT_TRUE(drawSection(page, kBounds, &error, nullptr, 0));
    EXPECT_EQ(error, 0U);
    EXPECT_EQ(sheet.at(35, 35), Sheet::kRed);
    EXPECT_EQ(sheet.at(10, 20) | sheet.at(59, 69), Sheet::kBlack);
    EXPECT_EQ(sheet.at(9, 20) & sheet.at(10, 19) & sheet.at(60, 69) & sheet.at(59, 70), Sheet::kWhite);
}

TEST_F(Pieces, AnUnfinishedSectionIsHandedOutOnlyOnRequest) {
    PDPageCacheInit(0, kFixedOne, 0, false);
    const ManualClock clock;
    const PDCancelProc cancel = [](void*) -> KSBool {
        ManualClock::advance(1000);
        return true;
    };
    ManualClock::advance(1000);
    const PDPage page = openPage("q Q 0 0 100 100 re f"), damaged = openPage("0 0 100 100 re f Q");
    KSErrorCode error = 0;
    // Cancelled before the fill, the section is null without an error pointer and still blank with
    // one.
    EXPECT_FALSE(drawSection(page, kBounds, nullptr, cancel));
    EXPECT_TRUE(drawSection(page, kBounds, &error, cancel));
    EXPECT_EQ(std::exchange(error, 0), codeOf(FileError::Busy));
    EXPECT_EQ(sheet.at(30, 30), Sheet::kWhite);

    EXPECT_RAISES(ContentError::UnbalancedState, drawSection(damaged, kBounds));
    EXPECT_TRUE(drawSection(damaged, kBounds, &error));
    // Damage is reported as Busy here too, not as the code raised above, and what was drawn before
    // the Q is kept.
    EXPECT_EQ(error, codeOf(FileError::Busy));
    EXPECT_EQ(sheet.at(30, 30), Sheet::kBlack);
}

TEST_F(Pieces, AnObjectIsDrawnWithItsOwnResourcesWhileItsDocumentIsOpen) {
    const PDPage page = pageOf(
        pageFile("", "", {form("/X Do", "/Resources << /XObject << /X 6 0 R >> >>"), form("1 0 0 rg 10 10 10 10 re f")},
                 "/Stamp 5 0 R"));
    const OvoObj stamp = OvoDictGet(PDPageGetOvoObj(page), KSAtomFromString("Stamp"));
    const auto draw = [&] { PDOvoObjDraw(stamp, sheet.port, sheet.textServer, kFixedOne, nullptr, nullptr, nullptr); };
    draw();
    // The square from 10 to 20 lands at 40 to 80, so 30, 30 stays white between the two drawings.
    const FixedMatrix enlarged{4 * kFixedOne, 0, 0, 4 * kFixedOne, 0, 0};
    PDDrawOvoObjToWindow(stamp, nullptr, sheet.dc, false, &enlarged, nullptr, nullptr, nullptr);
    EXPECT_EQ(sheet.at(15, 15), Sheet::kRed);
    EXPECT_EQ(sheet.at(30, 30), Sheet::kWhite);
    EXPECT_EQ(sheet.at(79, 79), Sheet::kRed);

    const PDDoc doc = PDPageGetDoc(page);
    PDPageRelease(page);
    PDDocClose(doc);
    EXPECT_RAISES(GeneralError::BadArgument, draw());
}

}  // namespace
}  // namespace vern::test
