// From the bytes of a Type 1 font to bitmaps, at sizes that take each road through the rasterizer.
// The seeds in seeds/font are not encrypted, so that a changed byte is a changed operator.
#include <algorithm>
#include <cstdlib>

#include "fontengine/font_loader.h"
#include "fontengine/raster/scaler.h"

namespace vern::fontengine {
namespace {

constexpr GlyphIndex kMaxGlyphs = 24;
constexpr int32_t kStripHeight = 64;

void check(bool holds) {
    if (!holds) std::abort();
}

// Draws the first strip of a glyph that is too large for a bitmap of its own.
void drawInStrips(Scaler& scaler, const Scaler::Glyph& glyph, GlyphBitmap& bitmap) {
    GlyphMetrics metrics;
    RunArray runs;
    if (scaler.scanOutline(glyph, metrics, runs) != Result::Ok) return;
    PixelBox strip = runs.bounds();
    strip.yLimit = std::min(strip.yLimit, strip.yMin + kStripHeight);
    check(runsToBitmap(runs, strip, bitmap) == Result::Ok);
}

void drawGlyphs(Scaler& scaler, const LoadedFont& font, const FixedMatrix& matrix, const RasterOptions& options) {
    RasterFont* prepared = nullptr;
    if (scaler.prepareFont(font, 1, matrix, {}, prepared, options) != Result::Ok) return;

    GlyphBitmap bitmap;
    for (GlyphIndex index = 0; index < std::min(font.glyphCount(), kMaxGlyphs); ++index) {
        const Scaler::Glyph glyph{font, *prepared, index};
        GlyphMetrics metrics;
        scaler.glyphMetrics(glyph, metrics);
        if (scaler.renderGlyph(glyph, metrics, bitmap) == Result::TooLarge) drawInStrips(scaler, glyph, bitmap);
        check(std::ssize(bitmap.bits) == int64_t{bitmap.rowBytes()} * bitmap.box.height());
    }
}

// Upright, upside down, slanted, or on its side.
FixedMatrix matrixOf(int pixels, size_t variant) {
    const Fixed size = intToFixed(pixels);
    const FixedMatrix matrices[] = {{size, 0, 0, size, 0, 0},
                                    {size, 0, 0, -size, 0, 0},
                                    {size, 0, size / 4, size, 0, 0},
                                    {0, size, -size, 0, 0, 0}};
    return matrices[variant % std::size(matrices)];
}

}  // namespace
}  // namespace vern::fontengine

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vern::fontengine;
    const std::optional<LoadedFont> font = FontLoader().loadFontProgram({data, size});
    if (!font) return 0;

    Scaler scaler;
    for (int pixels : {5, 12, 40, 500}) drawGlyphs(scaler, *font, matrixOf(pixels, size), {});
    drawGlyphs(scaler, *font, matrixOf(9, size), {.oversampling = 2, .wholePixelStems = size % 3 == 0});
    return 0;
}
