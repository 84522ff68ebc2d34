/*
 * Turns glyphs into short strings and lists of lengths, so that a raster test can state its
 * expected result as one literal. The font is prepared once, when SizedFont is built, and later
 * calls share that prepared font, the scaler and one set of metrics. Bitmaps and runs go through
 * the same pixel test, runs being made into a bitmap first.
 */
#include "tests/fontengine/raster/sized_font.h"

#include <cmath>
#include <sstream>

namespace vern::fontengine {
namespace {

class TextSink final : public PathSink {
public:
    void begin() override {}
    void moveTo(FixedPoint to) override { write('M', {to}); }
    void lineTo(FixedPoint to) override { write('L', {to}); }
    void curveTo(FixedPoint, FixedPoint first, FixedPoint second, FixedPoint to) override {
        write('C', {first, second, to});
    }
    void closePath() override { write('Z', {}); }

    std::ostringstream text;

private:
    void write(char verb, std::initializer_list<FixedPoint> points) {
        text << (text.tellp() > 0 ? " " : "") << verb;
        for (FixedPoint point : points) {
            // Rounding through an integer gives 1.254 as 1.25, and -0.001 as 0 rather than -0.
            for (Fixed value : {point.h, point.v}) text << ' ' << double(std::lround(fixedToDouble(value) * 100)) / 100;
        }
    }
};

}  // namespace

bool isInk(const GlyphBitmap& bitmap, int32_t x, int32_t y) {
    const PixelBox& box = bitmap.box;
    // Pixels outside the box count as white; stretchesOf relies on this when it asks about the
    // columns just beyond either edge.
    if (x < box.xMin || x >= box.xLimit || y < box.yMin || y >= box.yLimit) return false;
    // Rows are stored from yMin up, the leftmost pixel in the high bit: 10 pixels in from xMin is
    // byte 1, mask 0x20.
    return bitmap.bits[(y - box.yMin) * bitmap.rowBytes() + (x - box.xMin) / 8] & (0x80 >> (x - box.xMin) % 8);
}

std::string pictureOf(const GlyphBitmap& bitmap) {
    std::string picture;
    for (int32_t y = bitmap.box.yLimit - 1; y >= bitmap.box.yMin; --y) {
        if (!picture.empty()) picture += '/';
        for (int32_t x = bitmap.box.xMin; x < bitmap.box.xLimit; ++x) picture += isInk(bitmap, x, y) ? '#' : '.';
    }
    return picture;
}

std::string pictureOf(const RunArray& runs) {
    GlyphBitmap bitmap;
    EXPECT_EQ(runsToBitmap(runs, runs.bounds(), bitmap), Result::Ok);
    return pictureOf(bitmap);
}

std::vector<int> stretchesOf(const GlyphBitmap& bitmap, int32_t y) {
    std::vector<int> lengths;
    // Going on to xLimit closes ink that touches the right edge. For "##.#" the lengths grow to 2,
    // 1, 1 and a last 1 for the white outside, which is dropped below. White before the first ink
    // is not counted.
    for (int32_t x = bitmap.box.xMin; x <= bitmap.box.xLimit; ++x) {
        if (isInk(bitmap, x, y) != isInk(bitmap, x - 1, y)) lengths.push_back(0);
        if (!lengths.empty()) ++lengths.back();
    }
    if (!lengths.empty()) lengths.pop_back();
    return lengths;
}

std::string rectangle(int x, int y, int width, int height) {
    std::ostringstream text;
    // In Type 1, closepath leaves the current point where it was, here the upper left corner. For
    // 10, 20, 30, 40 that is (10, 60), so the last move is -10 -60.
    text << ' ' << x << ' ' << y << " rmoveto " << width << " hlineto " << height << " vlineto " << -width
         << " hlineto closepath " << -x << ' ' << -y - height << " rmoveto ";
    return text.str();
}

SizedFont::SizedFont(const LoadedFont& font, const FixedMatrix& matrix, std::span<const Fixed> weights,
                     const RasterOptions& options)
    : font_(font) {
    EXPECT_EQ(scaler.prepareFont(font, 1, matrix, weights, prepared, options), Result::Ok);
}

std::string SizedFont::outline(std::string_view name, Hinting hinting) {
    TextSink sink;
    const Result result = scaler.glyphOutline(glyph(name), metrics, sink, hinting);
    if (result != Result::Ok) sink.text << "error " << int(result);
    return sink.text.str();
}

GlyphBitmap SizedFont::bitmap(std::string_view name) {
    GlyphBitmap bitmap;
    EXPECT_EQ(scaler.renderGlyph(glyph(name), metrics, bitmap), Result::Ok) << name;
    return bitmap;
}

}  // namespace vern::fontengine
