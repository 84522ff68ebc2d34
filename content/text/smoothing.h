// Anti-aliasing: text is rendered with 4 x 2 samples a pixel, and each such cell is reduced to one of nine levels.
#pragma once

#include "content/text/ink_bitmap.h"

namespace vern::content {

// Works in the coverage bitmap itself. The eight samples of a pixel take just the byte that it will have, so with two
// more rows the samples can lie that far ahead of the pixels which are made from them.
class Supersampler {
public:
    // Whether the samples of text under `matrix`, as far as it shows in `box`, stay within 16-bit coordinates.
    static bool canSmooth(const FixedMatrix& matrix, Rect16 box);
    // The box to have a bitmap made for.
    static Rect16 withWorkingRoom(Rect16 box);

    // `coverage` is all zeros, a byte for each pixel of a box that has working room.
    Supersampler(uint8_t* coverage, Rect16 box, int32_t rowBytes);

    // Where to render, and under what matrix in place of one to the device.
    InkBitmap samples() const;
    FixedMatrix magnified(const FixedMatrix& matrix) const;

    // Turns the samples into coverage.
    void reduce() const;

private:
    uint8_t* coverage_;
    Rect16 box_;
    int32_t rowBytes_;
    int32_t width_;
    int32_t height_;  // without the spare rows
};

}  // namespace vern::content
