// The loops that touch every pixel of a page, in a portable form and, where the processor has it, in vector code.
#pragma once

#include <cstdint>

#include "platform/gdi/pixmap.h"

namespace vern::graphics {

constexpr unsigned kOpaque = 255;

// value / 255, rounded, for a value up to 255 * 255.
constexpr uint8_t divideBy255(unsigned value) { return static_cast<uint8_t>((value + 128) * 257 >> 16); }

constexpr uint8_t blend(unsigned under, unsigned over, unsigned alpha) {
    return divideBy255(under * (kOpaque - alpha) + over * alpha);
}

inline void blendPixel(uint8_t* pixel, gdi::Rgb color, unsigned alpha) {
    pixel[0] = blend(pixel[0], color.red, alpha);
    pixel[1] = blend(pixel[1], color.green, alpha);
    pixel[2] = blend(pixel[2], color.blue, alpha);
}

// The weights of a weighted mean add up to this; those of a mask may fall short of it.
constexpr int kWeightBits = 7;
constexpr int kFullWeight = 1 << kWeightBits;

// How the pixels of a scaled row are made of the pixels of a source row. Weights come in planes of one pair for each
// pixel: pixel x is the sum, over planes p, of source pixels first[x] + 2p and the next, weighted by pair p * count +
// x.
struct ColumnTaps {
    const int32_t* first;
    const uint8_t* weights;
    int planes;
    int count;
};

// scaleRgb may read this many bytes past the last source pixel that it weighs, and write as many past its output.
constexpr int kKernelSlack = 32;

// Every set gives the same bytes.
struct RowKernels {
    // Blends one colour into `count` RGB pixels, each by its own byte of coverage.
    void (*blendCoverage)(uint8_t* pixels, const uint8_t* coverage, int count, gdi::Rgb color);
    // The weighted mean of several rows of `size` bytes.
    void (*mixRows)(uint8_t* out, const uint8_t* const* rows, const uint8_t* weights, int rowCount, int size);
    void (*scaleRgb)(uint8_t* out, const uint8_t* source, const ColumnTaps& taps);
};

extern const RowKernels kPortableKernels;

// The fastest set for this processor.
const RowKernels& rowKernels();

// As scaleRgb, for pixels of one byte.
void scaleCoverage(uint8_t* out, const uint8_t* source, const ColumnTaps& taps);

}  // namespace vern::graphics
