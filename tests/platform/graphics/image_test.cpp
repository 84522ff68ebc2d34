/*
 * Draws sampled images through GFDrawImage and compares the pixels with Ghostscript, with another
 * way of drawing the same samples, or with colours worked out by hand. Image makes the samples and
 * issues them whole, in bands or as PostScript text. A placement program is usually run on the
 * Sheet first, since the matrix and clip it leaves in the port decide where the unit square lands.
 * The last test needs no port: it feeds equal inputs to two sets of row kernels.
 */
#include <random>

#include "platform/graphics/row_kernels.h"
#include "tests/platform/graphics/sheet.h"

namespace vern::test {
namespace {

using namespace graphics;
using gdi::Rgb;

// The same size and seed give the same bytes on each call; the kernel test needs this to hand both
// kernel sets equal inputs.
Bytes8 noise(size_t size, unsigned seed = 1) {
    std::minstd_rand random(seed);
    Bytes8 bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() >> 8);
    return bytes;
}

// Random samples, to be drawn on the unit square.
struct Image {
    // Member order matters: rowBytes is computed from the fields above it, and samples is sized
    // from rowBytes. Rows are padded to whole bytes: 5 pixels of 6 bits take (30 + 7) / 8 = 4.
    int16_t width, height;
    uint16_t kind, bitsPerPixel;
    GFImageMode mode = GFImageMode::Plain;
    int32_t rowBytes = (width * bitsPerPixel + 7) / 8;
    Bytes8 samples = noise(static_cast<size_t>(rowBytes * height));

    // Draws from top up to but not including bottom. The bounds keep the row numbers of the full
    // image and the matrix divides by its full height, so a band lands where it would in the
    // whole: row 0 at y = 1, row height at y = 0.
    void drawRows(GFPort port, int top, int bottom) const {
        // A copy of just these rows, gone after the call.
        Bytes8 band(samples.begin() + top * rowBytes, samples.begin() + bottom * rowBytes);
        const GFImageDesc desc{{0, static_cast<int16_t>(top), width, static_cast<int16_t>(bottom)},
                               band.data(),
                               rowBytes,
                               kind,
                               bitsPerPixel};
        EXPECT_EQ(GFDrawImage(port, desc, FloatMatrix{1.0f / width, 0, 0, -1.0f / height, 0, 1}, mode), 1);
    }

    // The overlap must be smaller than bandRows, or top would never advance. With 120 rows, bands
    // of 7 and an overlap of 2, the loop's bands start at 0, 5 and so on to 110, and the closing
    // call draws rows 115 to 119.
    void draw(GFPort port, int bandRows = INT16_MAX, int overlap = 0) const {
        int top = 0;
        for (; top + bandRows < height; top += bandRows - overlap) drawRows(port, top, top + bandRows);
        drawRows(port, top, height);
    }

    // The matrix is the inverse of the one in drawRows, because PostScript maps the unit square to
    // the samples. Depth is given per component, so 24 bits become 8, and the false of a mask
    // makes 0 bits paint.
    std::string inPostScript() const {
        const int components = kind == kGFRGB ? 3 : 1;
        const std::string w = std::to_string(width), h = std::to_string(height);
        std::string text =
            " " + w + " " + h + " " + (mode == GFImageMode::Mask ? "false" : std::to_string(bitsPerPixel / components));
        text += " [" + w + " 0 0 -" + h + " 0 " + h + "] <";
        for (const uint8_t byte : samples) text += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
        return text +
               (mode == GFImageMode::Mask ? "> imagemask" : "> false " + std::to_string(components) + " colorimage");
    }
};

TEST(Images, AgreeWithGhostscript) {
    const struct {
        const char* placement;
        Image image;
        int edgeError;
    } cases[] = {
        {"10 90 translate 80 -80 scale", {7, 9, kGFRGB, 24}, 40},
        {"90 10 translate -80 80 scale", {160, 128, kGFGray, 4}, 8},
        {"1 0 0 rg 10.5 90.25 translate 80 -80 scale", {160, 20, kGFGray, 1, GFImageMode::Mask}, 8},
        {"50 10 m 90 85 l 10 75 l W 10 90 translate 80 -80 scale", {5, 5, kGFRGB, 6}, 24},
        {"0 0 m 100 10 l 50 100 l W 50 -60 translate 30 rotate 160 160 scale", {9, 7, kGFRGB, 12}, 80},
        {"50 5 translate 40 rotate 60 60 scale", {6, 6, kGFGray, 1, GFImageMode::Mask}, 80},
    };
    for (const auto& [placement, image, edgeError] : cases) {
        Sheet sheet;
        image.draw(sheet.run(placement).port());
        EXPECT_TRUE(matchesGhostscript(sheet, placement + image.inPostScript(), edgeError)) << placement;
    }
}

TEST(Images, InBandsEqualTheWhole) {
    // Squeezed into 2.5 units, 120 rows put 48 on one pixel row, more than the tallest band holds.
    // Such a pixel row is built up over several calls and must still match a single draw exactly.
    const char* const placements[] = {
        "3.3 96.1 translate 90 -90 scale",
        "20 20.4 translate 30 9.7 scale",
        "20 20.4 translate 30 2.5 scale",
        "-50 300 translate 333 -444 scale",
        "90.5 10.5 translate 90 rotate 70 33 scale",
        "50 0 translate 33 rotate 70 80 scale",
        "50 0 m 99 80 l 0 99 l W 50 0 translate 170 rotate -70 -17 scale",
        "50 0 m 99 80 l 0 99 l W 0 99.5 translate 99 -77 scale",
    };
    const Image images[] = {{37, 120, kGFRGB, 24}, {101, 120, kGFGray, 2}, {150, 120, kGFGray, 1, GFImageMode::Mask}};
    for (const char* placement : placements) {
        for (const Image& image : images) {
            const auto draw = [&](int bandRows, int overlap) {
                Sheet sheet;
                image.draw(sheet.run(placement).port(), bandRows, overlap);
                return sheet.pixels();
            };
            const Bytes8 whole = draw(image.height, 0);
            for (const auto& [bandRows, overlap] : {std::pair{1, 0}, {7, 2}, {24, 12}})
                EXPECT_TRUE(draw(bandRows, overlap) == whole)
                    << placement << ", " << image.bitsPerPixel << " bits, " << bandRows << " rows";
        }
    }
}

TEST(Images, SamplesDecodeToTheirColours) {
    const Fixed inverted[] = {kFixedOne, 0, kFixedOne, 0, kFixedOne, 0};
    const Fixed reversedIndexes[] = {3 * kFixedOne, 0};
    // An RGB entry takes four bytes and skips the first, so entry 1 is {40, 50, 60}. A CMYK entry
    // uses all four: the same bytes give 255 - 0 - 60 = 195, then 155 and 145. A gray entry is one
    // byte.
    const uint8_t table[] = {0, 10, 20, 30, 0, 40, 50, 60};
    // Samples are packed from the high bit down: 0x40 starts with 01, a third of 255. An index
    // past the table takes the last entry. A count of 6 without a table means six even grays, so
    // index 1 is 255 / 5 = 51.
    const struct {
        const char* name;
        Bytes8 pixel;
        GFImageDesc format;
        Rgb color;
    } cases[] = {
        {"2-bit gray", {0x40}, {.colorKind = kGFGray, .bitsPerPixel = 2}, {85, 85, 85}},
        {"1-bit RGB", {0xA0}, {.colorKind = kGFRGB, .bitsPerPixel = 3}, {255, 0, 255}},
        {"decode", {1, 2, 3}, {.colorKind = kGFRGB, .bitsPerPixel = 24, .decode = inverted}, {254, 253, 252}},
        {"CMYK", {0xF0, 0x31}, {.colorKind = kGFCMYK, .bitsPerPixel = 16}, {0, 238, 187}},
        {"Lab white", {255, 128, 127}, {.colorKind = kGFLab, .bitsPerPixel = 24}, {255, 255, 255}},
        {"index past the table",
         {200},
         {.colorKind = kGFRGB, .bitsPerPixel = 8, .lookupCount = 2, .lookup = table},
         {40, 50, 60}},
        {"decoded index",
         {0xC0},
         {.colorKind = kGFRGB, .bitsPerPixel = 2, .decode = reversedIndexes, .lookupCount = 2, .lookup = table},
         {10, 20, 30}},
        {"gray table",
         {0x20},
         {.colorKind = kGFGray, .bitsPerPixel = 4, .lookupCount = 8, .lookup = table},
         {20, 20, 20}},
        {"CMYK table",
         {0x80},
         {.colorKind = kGFCMYK, .bitsPerPixel = 1, .lookupCount = 2, .lookup = table},
         {195, 155, 145}},
        {"count without a table", {1}, {.colorKind = kGFGray, .bitsPerPixel = 8, .lookupCount = 6}, {51, 51, 51}},
    };
    for (auto [name, pixel, image, color] : cases) {
        image.bounds = {0, 0, 1, 1};
        image.bits = pixel.data();
        image.rowBytes = static_cast<int32_t>(pixel.size());
        Sheet sheet(1, 1);
        // The pixel is blackened first; on white paper the Lab white case would pass with nothing
        // drawn.
        GFDrawImage(sheet.run("0 0 1 1 re f").port(), image, FloatMatrix{1, 0, 0, 1}, GFImageMode::Plain);
        EXPECT_EQ(sheet.pixels(), (Bytes8{color.red, color.green, color.blue})) << name;
    }
}

TEST(Images, MalformedOnesAreRefused) {
    uint8_t bits[16] = {};
    Sheet sheet;
    // The first row needs 4 * 3 = 12 bytes and has 11; in the second, 8 bits do not divide into
    // three components and no table makes them an index.
    for (const GFImageDesc& image : {GFImageDesc{{0, 0, 4, 1}, bits, 11, kGFRGB, 24},
                                     {{0, 0, 1, 1}, bits, 8, kGFRGB, 8},
                                     {{0, 0, 1, 1}, bits, 8, kGFGray, 16},
                                     {{0, 0, 1, 1}, bits, 8, 4, 8},
                                     {{0, 0, 1, 0}, bits, 8, kGFGray, 8},
                                     {{0, 0, 1, 1}, nullptr, 8, kGFGray, 8}})
        EXPECT_EQ(GFDrawImage(sheet.port(), image, FloatMatrix{1, 0, 0, 1}, GFImageMode::Plain), 0);
    EXPECT_EQ(sheet.ink(), 0);
}

TEST(Images, ThinOnesDoNotVanish) {
    for (const GFImageMode mode : {GFImageMode::Mask, GFImageMode::Plain}) {
        for (const char* placement : {"10 10.1 translate 50 .001 scale", "10.1 10 translate .001 50 scale",
                                      "10.1 10 translate 90 rotate 50 .001 scale"}) {
            Sheet sheet;
            // One zero bit replaces the noise: black in Plain mode, painted in Mask mode. The
            // strip must come out about a pixel thick, hence 50.
            Image{1, 1, kGFGray, 1, mode, 1, {0}}.draw(sheet.run(placement).port());
            EXPECT_NEAR(sheet.ink(), 50, 1) << placement;
        }
    }
}

TEST(Images, ABitmapAtItsOwnSizeIsCopied) {
    Image image{100, 100, kGFRGB, 24};
    Sheet sheet;
    // Bounds plus translation put the corner at (-0.3, 0.4), which goes to the nearest pixel, (0,
    // 0).
    const GFBitmapDesc bitmap{{20, -30, 120, 70}, image.samples.data(), image.rowBytes, kGFRGB, 24};
    GFDrawImage(sheet.run("-20.3 30.4 translate").port(), bitmap, FixedMatrix{kFixedOne, 0, 0, kFixedOne});
    EXPECT_TRUE(sheet.pixels() == image.samples);

    Bytes8 white(image.samples.size(), 255);
    const GFBitmapDesc lower{{20, -29, 120, 70}, white.data(), image.rowBytes, kGFRGB, 24};
    GFDrawImage(sheet.port(), lower, FixedMatrix{kFixedOne, 0, 0, kFixedOne});
    EXPECT_EQ(sheet.at(50, 50), gdi::kWhite) << "a second bitmap is not a band of the first";
}

TEST(RowKernels, VectorCodeGivesThePortableBytes) {
    for (const int count : {1, 15, 16, 17, 70}) {
        const auto run = [&](const RowKernels& kernels) {
            const Bytes8 a = noise(400, 2), b = noise(400, 3);
            Bytes8 blended = noise(count * 3), mixed(count), scaled(count * 3 + kKernelSlack), weights(4 * count);
            kernels.blendCoverage(blended.data(), a.data(), count, {1, 130, 255});

            const uint8_t* const rows[] = {a.data(), b.data()};
            const uint8_t rowWeights[] = {101, 27};
            kernels.mixRows(mixed.data(), rows, rowWeights, 2, count);

            std::vector<int32_t> first(count);
            for (int x = 0; x < count; ++x) {
                first[x] = x * 3 / 2;
                // Each x has a pair of weights in either half of the array. One of each pair is
                // set, the other stays zero, and the two set ones add up to kFullWeight. For x = 3
                // they are bytes 7 and 2 * (count + 3) + 1.
                weights[2 * x + x % 2] = b[x] % (kFullWeight + 1);
                weights[2 * (count + x) + x / 2 % 2] = kFullWeight - weights[2 * x + x % 2];
            }
            kernels.scaleRgb(scaled.data(), a.data(), {first.data(), weights.data(), 2, count});
            // Cuts off the slack, so that whatever a kernel leaves there is not compared.
            scaled.resize(count * 3);
            return std::vector{blended, mixed, scaled};
        };
        EXPECT_EQ(run(rowKernels()), run(kPortableKernels)) << count;
    }
}

}  // namespace
}  // namespace vern::test
