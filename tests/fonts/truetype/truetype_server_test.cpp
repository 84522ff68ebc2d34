/*
 * Checks how TrueType fonts are found by name, fitted to a matrix, drawn, outlined, sent to a
 * printer and kept in the cache. The tests load a font by its document name or embed a program of
 * their own, then compare pictures from show() or measure their ink. A face is often proved right
 * by drawing the same text as another face. Installed fonts are listed afresh by FSReinitialize,
 * which has to come between writing a font file and loading it.
 */
#include "fonts/download_record.h"
#include "fonts/truetype/font_cache.h"
#include "platform/gdi/log_font.h"
#include "platform/gdi/surface.h"
#include "support/bytes.h"
#include "tests/common/limits.h"
#include "tests/fonts/showing_fixture.h"

namespace vern::test {
namespace {

using testing::HasSubstr;

class TrueTypeServer : public ShowingFixture {
protected:
    static bool isTrueType(PDFont font) {
        char name[64];
        KSAtom kind = 0;
        FSGetFontInfo(font, name, sizeof name, &kind);
        return kind == "TrueType"_atom;
    }
};

TEST_F(TrueTypeServer, FindsInstalledFacesByTheirDocumentNames) {
    for (const char* name : {"Arial", "Arial,Italic", "LiberationSans", "DejaVuSerif,Bold", "DejaVuSerif,BoldItalic"})
        EXPECT_TRUE(isTrueType(load(trueType(name)))) << name;
    // Styles are made up only for a family that has none.
    for (const char* name : {"Arial,Bold", "DejaVuSans", "arial"})
        EXPECT_FALSE(isTrueType(load(trueType(name)))) << name;

    // DejaVuSans was refused just above, and that refusal must not outlive FSReinitialize once the
    // file is there.
    installed_.write("new.ttf", readTrueTypeFont("DejaVuSans"));
    FSReinitialize();
    EXPECT_TRUE(isTrueType(load(trueType("DejaVuSans"))));
}

TEST_F(TrueTypeServer, TakesQuarterTurnsAndModestSlantsAlone) {
    const PDFont font = load(trueType("Arial"));
    // Advances that sum to nothing must not decide which way the text runs.
    const FixedPoint advances[] = {{2 * kFixedOne, 0}, {-2 * kFixedOne, 0}};
    const auto boxAt = [&](FixedMatrix at) { return inkBox(show(font, "LL", at, advances)); };
    const gdi::Box upright = boxAt(matrix(40, 0, 0, -40));
    EXPECT_EQ(upright.bottom, 128);
    EXPECT_NEAR(upright.height(), 0.688 * 40, 1.5);
    EXPECT_NEAR(upright.right, 128 + 2.523 * 40, 1.5);
    // Sends (x, y) to (y, kSide - x), a quarter turn anticlockwise where y runs down. The old top
    // becomes the new left, and the old right, about 229, gives the new top.
    const auto turned = [](gdi::Box b) { return gdi::Box{b.top, kSide - b.right, b.bottom, kSide - b.left}; };
    EXPECT_EQ(boxAt(matrix(0, -40, -40, 0)), turned(upright));
    EXPECT_EQ(boxAt(matrix(-40, 0, 0, 40)), turned(turned(upright)));
    EXPECT_EQ(boxAt(matrix(0, 40, 40, 0)), turned(turned(turned(upright))));
    EXPECT_NEAR(boxAt(matrix(20, 0, 0, -40)).width(), upright.width() / 2.0, 1.5);

    const PDFont italic = load(trueType("Arial,Italic"));
    // A slant of 10 in 40 selects the installed italic face, drawn without further slanting. The
    // next line has the same slant after a quarter turn.
    EXPECT_EQ(show(font, "f", matrix(40, 0, 10, -40)), show(italic, "f"));
    EXPECT_EQ(show(font, "f", matrix(0, -40, -40, -10)), show(italic, "f", matrix(0, -40, -40, 0)));
    // Refused in turn are a slant of 20 in 40, a backward slant, two mirrored matrices, an eighth
    // of a turn, and a matrix that flattens everything.
    for (const FixedMatrix& at : {matrix(40, 0, 20, -40), matrix(40, 0, -5, -40), matrix(40, 0, 0, 40),
                                  matrix(0, 40, -40, 0), matrix(30, -30, -30, -30), matrix(0, 0, 0, 0)})
        EXPECT_EQ(show(font, "f", at), "");
}

TEST_F(TrueTypeServer, PaintsDeviceColoursOnAContext) {
    const PDFont font = load(trueType("Arial"));
    const HDC dc = VernDCCreate(kSide, kSide);
    const FSTextServer raster = FSTextServerCreateRaster(dc);
    // Gives the pixel as 0xRRGGBB, or -1 when showString refuses. The pixel lies 14 right of the
    // origin and 28 above the baseline, inside the stem of the I. Components left out are zero.
    const auto paint = [&](KSAtom space, std::array<Fixed, 4> color, const Rect16* clip = nullptr) {
        const FixedMatrix at = matrix(100, 0, 0, -100);
        const bool shown =
            raster->showString(raster, PDFontGetRef(font), font, asBytes("I").data(), 1, &at, nullptr, 0, 0, false,
                               nullptr, clip ? kFSClipRect : kFSClipNone, clip, false, space, color.data());
        const uint8_t* pixel = dc->target.rgbAt(142, 100);
        return shown ? pixel[0] << 16 | pixel[1] << 8 | pixel[2] : -1;
    };
    EXPECT_EQ(paint("DeviceGray"_atom, {kFixedHalf}), 0x7F7F7F);
    FSTextServerReset(raster);
    EXPECT_EQ(paint("DeviceRGB"_atom, {kFixedMax, kFixedHalf, kFixedMin}), 0xFF8000);
    // Full cyan leaves no red, and half black brings green and blue down to 80.
    EXPECT_EQ(paint("DeviceCMYK"_atom, {kFixedOne, 0, 0, kFixedHalf}), 0x008080);
    EXPECT_EQ(paint("CalRGB"_atom, {kFixedOne}), -1);
    EXPECT_EQ(paint("DeviceGray"_atom, {}, &uniRect16), -1);
    FSTextServerDestroy(raster);
    VernDCDestroy(dc);
}

TEST_F(TrueTypeServer, DeliversOutlinesRelativeToTheOrigin) {
    struct Tracer : FSOutlineProcs {
        Fixed right = 0, top = 0;
        int contours = 0;
    };
    static constexpr auto visit = [](FSOutlineProcs* self, const FixedPoint* to) -> KSBool {
        auto& tracer = *static_cast<Tracer*>(self);
        tracer.right = std::max(tracer.right, to->h);
        tracer.top = std::min(tracer.top, to->v);
        return true;
    };
    // A curve passes on only its end point, so control points beyond the glyph do not widen the
    // extremes. The last callback returns the new count, nonzero like the true of visit.
    Tracer tracer{{visit, visit, [](auto* self, auto*, auto*, auto* to) { return visit(self, to); },
                   [](FSOutlineProcs* self) -> KSBool { return ++static_cast<Tracer*>(self)->contours; }}};
    const PDFont font = load(trueType("Arial"));
    const FixedMatrix at = matrix(4096, 0, 0, -2048);
    EXPECT_TRUE(server_->getOutline(server_, PDFontGetRef(font), font, 'B', &at, &tracer));
    EXPECT_EQ(tracer.contours, 3);
    // At 2048 units to the em, 4096 doubles widths, so 1258 becomes 2516, while -2048 keeps
    // heights and points them up, so 1409 becomes -1409.
    EXPECT_EQ(tracer.right, intToFixed(2 * 1258));
    EXPECT_EQ(tracer.top, intToFixed(-1409));
}

TEST_F(TrueTypeServer, LikeNamedSubsetsKeepTheirOwnGlyphsAndLeaveNoFiles) {
    // Both call themselves "Liberation Sans", as does an installed font.
    const ScratchDirectory temporary;
    std::string nameless = readTrueTypeFont("LiberationSans-Bold");
    const PDFont first = embedTrueType("AAAAAA+Own", readTrueTypeFont("LiberationSans-Italic"));
    const PDFont second = embedTrueType("AAAAAA+Own", nameless);
    // Changes the last letter of the table's four-byte tag, so that no table is called "name" any
    // more. The second font was embedded before this.
    nameless[tableEntry(nameless, "name") + 3] = 'x';
    const PDFont third = embedTrueType("AAAAAA+Own", nameless);

    const std::string bold = show(second, "Ag");
    EXPECT_EQ(show(first, "Ag"), show(load(trueType("Arial,Italic")), "Ag"));
    EXPECT_NE(show(first, "Ag"), bold);
    EXPECT_EQ(show(third, "Ag"), bold);
    PDDocClose(first->doc);
    EXPECT_EQ(show(second, "Ag"), bold);

    EXPECT_FALSE(isTrueType(embedTrueType("AAAAAA+Own", nameless.substr(0, nameless.size() / 2))));
    // The documents of second and third are still open, so shutting down has to clear up after
    // them.
    PDShutdown();
    EXPECT_THAT(temporary.names(), testing::IsEmpty());
}

TEST_F(TrueTypeServer, SendsEachFaceUnderItsOwnNameAndReportsAFailedWrite) {
    std::string job;
    // Takes all it is given until job is exactly "full", and then accepts no bytes, which stages
    // the failed write.
    const KSStm stream = KSProcStmWrOpen(
        [](const char* bytes, int32_t size, void* job) {
            auto& text = *static_cast<std::string*>(job);
            return text == "full" ? 0 : (text.append(bytes, size_t(size)), size);
        },
        &job);
    fonts::WFDownloadRecord record{VernPrinterDCCreate(stream)};
    const auto send = [&](PDFont font) {
        EXPECT_EQ(KestFSDownloadPSFont(font, &record), kFSDownloadDone);
        EXPECT_THAT(job, HasSubstr("/FontName /" + std::string(record.name) + " def"));
        return std::string(record.name);
    };
    const PDFont arial = load(trueType("Arial", "/Encoding /MacRomanEncoding"));
    EXPECT_EQ(send(arial), "LiberationSans");
    const std::string program = readTrueTypeFont("LiberationMono-Regular");
    EXPECT_NE(send(embedTrueType("AAAAAA+Own", program)), send(embedTrueType("AAAAAA+Own", program)));

    job = "full";
    EXPECT_EQ(KestFSDownloadPSFont(arial, &record), kFSDownloadWriteFailed);
    VernDCDestroy(record.printer);
    caught([&] { KSStmClose(stream); });
}

TEST_F(TrueTypeServer, SurvivesEachAllocationFailing) {
    const std::string program = readTrueTypeFont("LiberationMono-Regular");
    const FixedPoint advances[2] = {};
    // Each round lets one more allocation succeed, which moves the failure further into the
    // drawing. Nothing is compared: the document must still close afterwards.
    for (uint64_t successes = 0; successes < 60; ++successes) {
        // Fonts cached by an earlier round could otherwise spare allocations and shift the point
        // of failure.
        FSReinitialize();
        const PDFont font = embedTrueType("AAAAAA+Own", program);
        {
            const FailingAllocations failing(successes, 2);
            caught([&] { show(font, "Ag", matrix(40, 0, 10, -40), advances); });
        }
        PDDocClose(font->doc);
    }
}

TEST_F(TrueTypeServer, TheCacheDropsTheOldestFontThatIsNotSelected) {
    const gdi::Face face = *gdi::Face::find(gdi::makeLogFont("Arial", gdi::kRegularWeight, false));
    fonts::WFFontCache cache;
    int context = 0;
    cache.acquire(&context);
    std::vector<const gdi::Font*> made{&cache.select(&context, face, {1, 1})};
    for (int em = 2; em <= 20; ++em) made.push_back(&cache.select(nullptr, face, {em, em}));
    // Asking again gives the same font and renews its use, so 3 becomes the oldest that no context
    // has selected.
    EXPECT_EQ(&cache.select(nullptr, face, {2, 2}), made[1]);
    // If room is needed for 21, then 3 must go: 1 is selected by the context and 2 was just used.
    cache.select(nullptr, face, {21, 21});
    for (const int em : {1, 2, 4}) EXPECT_EQ(&cache.select(nullptr, face, {em, em}), made[em - 1]) << em;
}

}  // namespace
}  // namespace vern::test
