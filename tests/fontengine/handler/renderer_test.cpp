/*
 * Checks where glyphs land and in what form they reach a bitmap, a device or a path. Bitmap tests
 * go through show() and compare ink boxes or whole pictures, while device and path tests pass a
 * Log as the target and compare what its callbacks recorded. The sizes are chosen so that edges
 * fall on whole pixels or to bring on strips, clipping, outlines or refusal. Cache and memory
 * limits vary too, and must not change what is drawn.
 */
#include "tests/common/limits.h"
#include "tests/fontengine/handler/engine_fixture.h"

namespace vern::fontengine {
namespace {

using namespace fonts;
using Renderer = EngineFixture;

// What a device or a path was told.
struct Log {
    static Log& of(void* client) { return *static_cast<Log*>(client); }

    std::vector<T1Box> bands;
    std::vector<int> glyphsInBand;
    T1Box lastArea{};
    std::string path;
};

// An operation is one letter followed by rounded coordinates, so a whole outline can be compared
// as a single string.
bool note(void* client, char operation, const FixedPoint* to = nullptr) {
    Log::of(client).path += operation;
    if (to) Log::of(client).path += std::to_string(fixedRound(to->h)) + ',' + std::to_string(fixedRound(to->v));
    return true;
}

// Moves and lines are enough here, because the fixture's glyphs are rectangles.
constexpr FSPathProcs kPath = {
    .newPath = [](void* client) { return note(client, 'N'); },
    .moveTo = [](void* client, const FixedPoint* to) { return note(client, 'M', to); },
    .lineTo = [](void* client, const FixedPoint* to) { return note(client, 'L', to); },
    .closePath = [](void* client) { return note(client, 'Z'); },
};

constexpr T1DeviceProcs kDevice = {
    .beginBand =
        [](const FSShowRequest& request, const T1Box& box) {
            Log::of(request.target).bands.push_back(box);
            Log::of(request.target).glyphsInBand.push_back(0);
        },
    .putGlyph =
        [](void* target, const T1GlyphBitmap&, int32_t, int32_t, const T1Box& area) {
            // The count belongs to the band begun last, so beginBand must have come first.
            ++Log::of(target).glyphsInBand.back();
            Log::of(target).lastArea = area;
        },
    .endBand = [](void*) {},
    .beginOutline = [](const FSShowRequest& request) { note(request.target, '('); },
    .endOutline = [](void* target) { note(target, ')'); },
    .outline = &kPath,
};

Log showOnDevice(FontHandle font, std::string_view text, const FixedMatrix& matrix, const Rect16* clip = nullptr) {
    Log log;
    const FSShowRequest request{.matrix = &matrix, .clip = clip, .target = &log, .targetIsDC = true};
    EXPECT_EQ(kT1ServerProcs.showGlyphs(asBytes(text), request, font), ShowResult::Shown);
    return log;
}

TEST_F(Renderer, PlacesGlyphsByTheirOwnAdvancesOrTheCallers) {
    start();
    const FontHandle font = open("Blocks");
    const Picture own = show(font, "A B", upright(100, 10, 80));
    // A covers 10 to 50 and advances 50. The space has no glyph and advances by the 25 of .notdef,
    // so the pen is at 85 for B, whose sidebearing of 10 puts it at 95 to 115.
    EXPECT_EQ(own.ink(), (T1Box{10, 115, 10, 80}));
    EXPECT_EQ(fixedRound(own.advance.h), 135);

    const FixedPoint steps[] = {{intToFixed(200), intToFixed(30)}, {intToFixed(5), 0}};
    const Picture given = show(font, "AB", upright(100, 10, 80), steps);
    // The first step takes the pen to (210, 110), so B covers 220 to 240 and ends at y = 110. The
    // second step places no glyph and counts only in the total.
    EXPECT_EQ(given.ink(), (T1Box{10, 240, 10, 110}));
    EXPECT_EQ(given.advance, steps[0] + steps[1]);
}

TEST_F(Renderer, ABadGlyphEndsTheStringButNotTheFont) {
    start();
    const FontHandle font = open("Blocks");
    const Picture picture = show(font, "ACB", upright(100, 0, 70));
    EXPECT_EQ(picture.result, ShowResult::Failed);
    // Only A is there: what came before the bad glyph stays, and what follows is not drawn.
    EXPECT_EQ(picture.ink(), (T1Box{0, 40, 0, 70}));
    EXPECT_EQ(show(font, "B", upright(100)).result, ShowResult::Shown);
}

TEST_F(Renderer, DrawsTheSameAtEveryBudget) {
    fonts_.write("Roman", test::asFontFile(test::readUrwFont("NimbusRoman-Regular")));
    std::vector<std::vector<uint8_t>> pictures;
    // The first round has room to spare and sets the pictures that the smaller budgets must match.
    // Sizes come back within a round so that glyphs may be reused, and the pen at -3 lets the left
    // edge cut into the text.
    for (const size_t budget : {100'000'000, 3000, 0}) {
        start({.glyphBudget = budget, .rasterSizeLimit = budget});
        const FontHandle font = open("Roman");
        pictures.emplace_back();
        for (const int size : {9, 40, 9, 450, 40}) {
            const Picture picture = show(font, "Sphinx of black quartz, judge my vow", upright(size, -3, 300));
            ASSERT_FALSE(picture.ink().isEmpty());
            pictures.back().insert(pictures.back().end(), picture.bits.begin(), picture.bits.end());
        }
        EXPECT_TRUE(pictures.back() == pictures.front()) << budget;
        stop();
    }
}

TEST_F(Renderer, CachedGlyphsNeedNoMemory) {
    start();
    const FontHandle font = open("Blocks");
    const Picture first = show(font, "AB AB", upright(30, 0, 30));
    // The picture's own vector is still allocated after this, so the limit falls on the engine's
    // memory and not on the test's.
    const test::FailingAllocations none(0);
    EXPECT_TRUE(show(font, "AB AB", upright(30, 0, 30)).bits == first.bits);
}

TEST_F(Renderer, LargeGlyphsAreDrawnInStripsAsFarAsTheyShow) {
    start();
    const FontHandle font = open("Blocks");
    // At 1000 pixels to the em a unit is one pixel. The sidebearing takes the left edge from 20 to
    // 120, and 500 units up from 600 put the top at 100.
    const T1Box ink = show(font, "B", upright(1000, 20, 600)).ink();
    EXPECT_NEAR(ink.xMin, 120, 1);
    EXPECT_NEAR(ink.xMax, 320, 1);
    EXPECT_NEAR(ink.yMin, 100, 1);
    EXPECT_NEAR(ink.yMax, 600, 1);
    // This glyph runs from -1000 to 3800 across and from -3400 to 5000 down, so it fills the whole
    // picture.
    EXPECT_EQ(show(font, "A", upright(12000, -1000, 5000)).bits, std::vector<uint8_t>(Picture().bits.size(), 0xFF));

    // What is too large even for strips is not passed off as shown, and does the font no harm.
    EXPECT_EQ(show(font, "A", upright(20000)).result, ShowResult::Failed);
    // A size of nothing has no ink to draw, yet it counts as shown.
    EXPECT_EQ(show(font, "A", upright(0)).result, ShowResult::Shown);
}

TEST_F(Renderer, ThickensTheThinStemsOfABoldFont) {
    const std::string bold = blockFont(100, "/ForceBold true def /StdVW [100] def");
    start();
    const FontHandle font = embed("Bold", bold);
    // The stem of 100 units is one pixel wide at size 10 and is widened to two. At size 100 it has
    // ten pixels and stays as it is.
    EXPECT_EQ(show(font, "A", upright(10, 0, 7)).ink(), (T1Box{0, 2, 0, 7}));
    EXPECT_EQ(show(font, "A", upright(100, 0, 70)).ink(), (T1Box{0, 10, 0, 70}));
}

TEST_F(Renderer, ADeviceGetsBandsWithinItsClip) {
    start({.device = &kDevice, .glyphBudget = 100000});
    const FontHandle font = open("Blocks");
    // The bands add up to 400, so no glyph is lost or repeated where one band gives way to the
    // next.
    EXPECT_EQ(showOnDevice(font, std::string(400, 'A'), upright(10)).glyphsInBand, (std::vector{165, 165, 70}));

    // The glyphs are 4 wide and start at 0, 5 and 10, so two reach into the clip from 0 to 7, and
    // the second is cut to 5 to 7. Both clips give the larger y before the smaller, and the other
    // one lies below all the ink.
    const Rect16 clip{0, 0, 7, -3}, elsewhere{0, 60, 7, 50};
    const Log clipped = showOnDevice(font, "AAA", upright(10), &clip);
    EXPECT_EQ(clipped.bands, (std::vector{T1Box{0, 7, -3, 0}}));
    EXPECT_EQ(clipped.glyphsInBand, std::vector{2});
    EXPECT_EQ(clipped.lastArea, (T1Box{5, 7, -3, 0}));
    EXPECT_TRUE(showOnDevice(font, "AAA", upright(10), &elsewhere).bands.empty());

    // A matrix that the rasterizer refuses.
    EXPECT_EQ(showOnDevice(font, "A", upright(30000, 50, 60)).path, "(NM50,60L50,60L50,61L50,61Z)");
}

TEST_F(Renderer, OutlinesAreRelativeToThePenEvenOfCachedGlyphs) {
    start();
    const FontHandle font = open("Blocks");
    const FixedMatrix matrix = upright(100, 300, 300);
    // Puts the glyph into the cache with the pen at (300, 300). The outline must still begin at
    // 10, the sidebearing, and not at 310.
    show(font, "B", matrix);
    Log log;
    ASSERT_TRUE(server.getOutline('B', &kPath, &log, {.matrix = &matrix}, font));
    EXPECT_EQ(log.path, "NM10,0L30,0L30,-50L10,-50Z");
    EXPECT_FALSE(server.getOutline('B', nullptr, &log, {.matrix = &matrix}, font));
}

}  // namespace
}  // namespace vern::fontengine
