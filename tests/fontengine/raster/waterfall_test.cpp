// Pictures for the eye, made by hand: VERN_PICTURE_DIRECTORY names where they go.
#include <cstdlib>
#include <fstream>

#include "tests/fontengine/raster/sized_font.h"

namespace vern::fontengine {
namespace {

// Grey levels, the top row first.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height, 255) {}

    // `baseline` counts down from the top; the bitmap's rows count up from it.
    void draw(const GlyphBitmap& bitmap, int x, int baseline) {
        // The row y = 0 lands just above the baseline: with a baseline of 20 it is drawn in canvas
        // row 19, and y = -1 in row 20.
        for (int32_t y = bitmap.box.yMin; y < bitmap.box.yLimit; ++y)
            for (int32_t column = bitmap.box.xMin; column < bitmap.box.xLimit; ++column)
                if (isInk(bitmap, column, y)) set(x + column, baseline - 1 - y);
    }

    void write(const std::string& path) const {
        std::ofstream file(path, std::ios::binary);
        // A binary PGM header: the size, then the greatest grey value, then a single line break
        // before one byte for each pixel. The stream is opened as binary so that no pixel byte is
        // changed as a line ending.
        file << "P5\n" << width_ << ' ' << height_ << "\n255\n";
        file.write(reinterpret_cast<const char*>(pixels_.data()), std::streamsize(pixels_.size()));
    }

private:
    void set(int x, int y) {
        // Glyphs that run over an edge are cut off here, so a line of text may be wider than the
        // canvas.
        if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[size_t(y) * width_ + x] = 0;
    }

    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// Hinted as a bitmap where the glyph is small enough for one, else from the outline scanner's runs.
GlyphBitmap drawn(SizedFont& sized, const char* name) {
    GlyphBitmap bitmap;
    if (sized.scaler.renderGlyph(sized.glyph(name), sized.metrics, bitmap) == Result::TooLarge) {
        RunArray runs;
        EXPECT_EQ(sized.scaler.scanOutline(sized.glyph(name), sized.metrics, runs), Result::Ok);
        EXPECT_EQ(runsToBitmap(runs, runs.bounds(), bitmap), Result::Ok);
    }
    return bitmap;
}

TEST(Pictures, WaterfallAndOneLargeGlyph) {
    const char* directory = std::getenv("VERN_PICTURE_DIRECTORY");
    if (!directory) GTEST_SKIP() << "VERN_PICTURE_DIRECTORY is not set";
    const char* const glyphs[] = {"H",     "a",     "m",  "b",  "u",          "r",      "g",         "e",
                                  "f",     "o",     "n",  "s",  "t",          "i",      "v",         "space",
                                  "H",     "O",     "x",  "z",  "space",      "zero",   "one",       "two",
                                  "three", "space", "fi", "fl", "quoteright", "Aacute", "germandbls"};
    for (const char* fontName : {"NimbusRoman-Regular", "NimbusSans-Regular"}) {
        const LoadedFont font = test::loadFont(test::readUrwFont(fontName));
        constexpr int kFirst = 6, kLast = 72;
        int height = 0;
        // This must add up to the steps that the baseline takes below, size + 2 and size / 4. For
        // size 6 both come to 9, since 6 * 5 / 4 is 7 and 6 / 4 is 1.
        for (int size = kFirst; size <= kLast; ++size) height += size * 5 / 4 + 2;
        Canvas canvas(2000, height);
        int baseline = 0;
        for (int size = kFirst; size <= kLast; ++size) {
            baseline += size + 2;
            SizedFont sized(font, upright(size));
            // The pen stays in fixed point and is rounded only for drawing, so that fractions of
            // an advance do not pile up as errors along the line.
            Fixed pen = intToFixed(4);
            for (const char* name : glyphs) {
                canvas.draw(drawn(sized, name), fixedRound(pen), baseline);
                // The advance is that of the glyph just drawn, so this has to follow the call to
                // drawn.
                pen += sized.metrics.deviceAdvance.h;
            }
            baseline += size / 4;
        }
        canvas.write(std::string(directory) + "/waterfall-" + fontName + ".pgm");
    }

    const LoadedFont font = test::loadFont(test::readUrwFont("NimbusRoman-Regular"));
    SizedFont sized(font, upright(600));
    const GlyphBitmap bitmap = drawn(sized, "g");
    Canvas canvas(bitmap.box.width() + 40, bitmap.box.height() + 40);
    // Leaves 20 white pixels on each side: the column xMin lands at 20, and the top row, yLimit -
    // 1, at canvas row 20.
    canvas.draw(bitmap, 20 - bitmap.box.xMin, 20 + bitmap.box.yLimit);
    canvas.write(std::string(directory) + "/glyph-g-600.pgm");
}

}  // namespace
}  // namespace vern::fontengine
