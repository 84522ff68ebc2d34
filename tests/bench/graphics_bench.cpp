// The graphics library on a letter page at 144 dpi.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include <vern/surface.h>

#include "platform/graphics/graphics.h"

namespace {

using namespace vern::graphics;

// 8.5 by 11 inches: 8.5 * 144 = 1224 and 11 * 144 = 1584.
constexpr int kWidth = 1224, kHeight = 1584;

struct Page {
    // Must stay declared before port: members are initialized in the order of declaration, and the
    // port is made on this dc.
    HDC dc = VernDCCreate(kWidth, kHeight);
    GFPort port = GFNewDCPort(dc, nullptr);

    ~Page() {
        // The port goes first, while the dc that it was made on still exists.
        GFDisposePort(port);
        VernDCDestroy(dc);
    }
};

void clearPage(benchmark::State& state) {
    const Page page;
    for (auto _ : state) VernDCClear(page.dc, 255, 255, 255);
}

// A thousand leaves, some 60 pixels across.
void paintPaths(benchmark::State& state, void (*paint)(GFPort)) {
    const Page page;
    GFSetColor(page.port, {.kind = kGFRGB, .components = {0x4000, 0x8000, 0xC000}});
    GFSetLineWidth(page.port, 2 * kFixedOne);
    GFSetLineJoin(page.port, 1);
    for (auto _ : state) {
        // A new generator with the default seed in each round, so that every round paints the same
        // thousand shapes.
        std::minstd_rand random;
        // The remainder is taken in 16.16 fixed point, so the result has a fraction too: upTo(80)
        // lies from 0 to just under 80 pixels.
        const auto upTo = [&](unsigned pixels) { return static_cast<Fixed>(random() % (pixels << 16)); };
        for (int i = 0; i < 1000; ++i) {
            const FixedPoint corner{upTo(kWidth), upTo(kHeight)};
            const auto near = [&] { return FixedPoint{corner.h + upTo(80), corner.v + upTo(80)}; };
            GFNewPath(page.port);
            GFMoveTo(page.port, corner);
            GFCurveTo(page.port, near(), near(), near());
            // Ends on the corner where the first curve began, which makes the two curves a closed
            // leaf.
            GFCurveTo(page.port, near(), near(), corner);
            GFClosePath(page.port);
            paint(page.port);
        }
    }
}

// Fifty lines of text, whose renderer does no more than copy strokes into the lent bitmap.
void compositeText(benchmark::State& state, bool smooth) {
    struct Line {
        bool smooth;
        int16_t top;
        std::vector<uint8_t> row;
    } line{smooth, 0, std::vector<uint8_t>(kWidth)};
    // In the smooth row three bytes of every seven are non-zero; in the other, each byte has two
    // of its eight bits set.
    for (int x = 0; x < kWidth; ++x) line.row[x] = smooth ? (x % 7 < 3 ? 0xBB : 0) : 0x60;

    const GFTextRenderProcs renderer{
        [](void*, uint32_t, GFPort, const Rect16&, const FixedMatrix&) { return false; },
        [](void* client, uint32_t, const FixedMatrix&, const Rect16&, Rect16& box, bool& isSmooth) {
            // The client is the line given to GFShowText, so the box follows the top that the
            // timing loop has just set.
            const Line& self = *static_cast<Line*>(client);
            // 936 pixels wide and 28 high. Lines follow each other every 26 pixels, so
            // neighbouring boxes overlap by two rows.
            box = {144, self.top, 1080, static_cast<int16_t>(self.top + 28)};
            isSmooth = self.smooth;
            return true;
        },
        [](void* client, const FixedMatrix&, bool, uint8_t* bits, const Rect16&, int32_t rowBytes) {
            // Fills 16 of the box's 28 rows. Each copy takes rowBytes from row, which holds kWidth
            // bytes, so a wider box or deeper pixels would need a longer row.
            for (int y = 6; y < 22; ++y)
                std::memcpy(bits + y * rowBytes, static_cast<Line*>(client)->row.data(), rowBytes);
            return true;
        }};
    const Page page;
    for (auto _ : state)
        for (line.top = 144; line.top < 144 + 50 * 26; line.top += 26)
            GFShowText(page.port, renderer, &line, GFTextMode::Paint);
}

// Maps the unit square onto the page with y turned over: (0, 1) lands at the top left (0, 0), and
// (1, 0) at the bottom right (1224, 1584).
constexpr FixedMatrix kUpright{kWidth << 16, 0, 0, -(kHeight << 16), 0, kHeight << 16};
// Swaps the axes: x in the unit square runs down the page and y runs across it.
constexpr FixedMatrix kTurned{0, kHeight << 16, kWidth << 16, 0, 0, 0};

// An image that fills the page, in bands of 48 KB.
void scaleImage(benchmark::State& state, int16_t width, int16_t height, uint16_t bitsPerPixel, FixedMatrix placement) {
    // Rows are rounded up to whole bytes, then as many as fit make a band: 2550 pixels of 1 bit
    // take 319 bytes, so a band has 154 rows.
    const int32_t rowBytes = (width * bitsPerPixel + 7) / 8, bandRows = 49152 / rowBytes;
    std::vector<uint8_t> band(static_cast<size_t>(bandRows * rowBytes));
    std::minstd_rand random;
    for (uint8_t& byte : band) byte = static_cast<uint8_t>(random());
    GFImageDesc image{
        {0, 0, width, 0}, band.data(), rowBytes, uint16_t(bitsPerPixel == 24 ? kGFRGB : kGFGray), bitsPerPixel};
    const GFImageMode mode = bitsPerPixel == 1 ? GFImageMode::Mask : GFImageMode::Plain;

    const Page page;
    GFConcat(page.port, &placement);
    for (auto _ : state) {
        for (int top = 0; top < height; top += bandRows) {
            image.bounds.yMin = static_cast<int16_t>(top);
            // The last band may be shorter: 3300 rows in bands of 154 leave 66 for the
            // twenty-second.
            image.bounds.yMax = static_cast<int16_t>(std::min<int>(top + bandRows, height));
            // Brings image pixels into the unit square, row 0 at y = 1, so that kUpright puts the
            // first row at the top of the page.
            GFDrawImage(page.port, image, FloatMatrix{1.0f / width, 0, 0, -1.0f / height, 0, 1}, mode);
        }
    }
}

// Three thousand glyphs of a 600-dpi bitmap font.
void paintGlyphMasks(benchmark::State& state) {
    std::vector<uint8_t> bits(5 * 48, 0x3C);
    // Five bytes a row hold the 40 pixels, and 48 rows make up the 240 bytes of bits.
    const GFImageDesc glyph{{0, 0, 40, 48}, bits.data(), 5, kGFGray, 1};
    const Page page;
    for (auto _ : state) {
        for (int i = 0; i < 3000; ++i) {
            // 0.24 is 144 / 600, from the font's resolution to the page's. Glyphs stand 80 to a
            // row, and the fractional steps vary how they fall on the pixel grid.
            const FloatMatrix place{
                0.24f, 0, 0, 0.24f, static_cast<float>(i % 80) * 11.3f, static_cast<float>(i / 80) * 26.1f};
            GFDrawImage(page.port, glyph, place, GFImageMode::Mask);
        }
    }
}

BENCHMARK(clearPage);
BENCHMARK_CAPTURE(paintPaths, fill, GFFill);
BENCHMARK_CAPTURE(paintPaths, stroke, GFStroke);
BENCHMARK_CAPTURE(compositeText, smooth, true);
BENCHMARK_CAPTURE(compositeText, oneBit, false);
BENCHMARK_CAPTURE(scaleImage, photograph, 1500, 2000, 24, kUpright);
BENCHMARK_CAPTURE(scaleImage, turnedPhotograph, 1500, 2000, 24, kTurned);
BENCHMARK_CAPTURE(scaleImage, reducedFax, 850, 1100, 4, kUpright);
BENCHMARK_CAPTURE(scaleImage, faxMask, 2550, 3300, 1, kUpright);
BENCHMARK(paintGlyphMasks);

}  // namespace
