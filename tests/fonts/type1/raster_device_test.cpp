/*
 * Checks that the Type 1 engine starts only with its three fonts, and that painting on a device
 * context gives the same ink as filling a one-bit bitmap. The engine is called directly through
 * its table of procedures. The fonts must be in the directory before WFFontEngineInit, and a font
 * must be found before it is shown.
 */
#include <vector>

#include <vern/surface.h>

#include "fontengine/handler/handler.h"
#include "fonts/server/font_server.h"
#include "fonts/type1/engine_setup.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/support_fixture.h"
#include "tests/common/type1_fonts.h"

namespace vern::fonts {
namespace {

constexpr const FSFontServerProcs& kEngine = fontengine::kT1ServerProcs;

class RasterDevice : public test::SupportFixture {
protected:
    // Has to be a multiple of 8: rows of kSide / 8 = 88 bytes then have no spare bits, and one
    // index can run through the whole bitmap.
    static constexpr int kSide = 704;

    RasterDevice() {
        scratch_.write("zx______.pfb", "");
        scratch_.write("zy______.pfb", "");
        VernSetFontDirectory(scratch_.path().c_str());
    }
    ~RasterDevice() override {
        FSShutdown();
        WFFontEngineShutdown();
        VernSetFontDirectory(nullptr);
        VernDCDestroy(dc_);
    }

    void installDingbats() { scratch_.write("zd______.pfb", test::asFontFile(test::readUrwFont("D050000L"))); }

    test::ScratchDirectory scratch_;
    HDC dc_ = VernDCCreate(kSide, kSide);
};

// The first failure must not be remembered, since the second attempt succeeds once the missing
// font is installed.
TEST_F(RasterDevice, TheEngineNeedsItsThreeFonts) {
    EXPECT_FALSE(WFFontEngineInit());
    EXPECT_STREQ(WFMissingEngineFont(), "ZapfDingbats");
    installDingbats();
    EXPECT_TRUE(WFFontEngineInit());
}

TEST_F(RasterDevice, PaintsWhatABitmapWouldHold) {
    installDingbats();
    ASSERT_TRUE(WFFontEngineInit());
    FontHandle font = nullptr;
    ASSERT_EQ(kEngine.find("ZapfDingbats", nullptr, &font), FindResult::Found);

    // In one band, in a band too large for the buffer, and in strips.
    for (const int size : {20, 300, 600}) {
        // The origin is 5 pixels left of the surface, so the text starts outside it and both
        // targets have to cut at the edge.
        const FixedMatrix matrix{intToFixed(size), 0, 0, intToFixed(-size), intToFixed(-5), intToFixed(500)};
        std::vector<uint8_t> bits(kSide * kSide / 8);
        FSBitmapTarget bitmap{{0, 0, kSide, kSide}, kSide / 8, bits.data()};
        const auto show = [&](const FSShowRequest& request) {
            return kEngine.showGlyphs(asBytes("H4ab"), request, font);
        };
        VernDCClear(dc_, 255, 255, 255);
        ASSERT_EQ(show({.matrix = &matrix, .target = &bitmap}), ShowResult::Shown);
        ASSERT_EQ(show({.matrix = &matrix, .target = dc_, .targetIsDC = true, .noColor = true}), ShowResult::Shown);

        int ink = 0, wrong = 0;
        const uint8_t *pixels = VernDCGetPixels(dc_).bits, *mask = bits.data();
        for (int i = 0; i < kSide * kSide; ++i) {
            // The highest bit is the leftmost pixel: pixel 10 is bit 0x20 of byte 1.
            const bool set = mask[i / 8] & (0x80 >> i % 8);
            ink += set;
            wrong += pixels[3 * i] != (set ? 0 : 255);
        }
        // Two blank pictures would agree as well, so some ink is required, over 100 pixels at size
        // 20.
        EXPECT_GT(ink, size * size / 4) << size;
        EXPECT_EQ(wrong, 0) << size;

        const Rect16 clip{};
        EXPECT_EQ(show({.matrix = &matrix, .target = dc_, .targetIsDC = true}), ShowResult::Declined);
        EXPECT_EQ(show({.matrix = &matrix, .clip = &clip, .target = dc_, .targetIsDC = true}), ShowResult::Failed);
    }
}

}  // namespace
}  // namespace vern::fonts
