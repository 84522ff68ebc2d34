// From one line of each component to a row of pixels.
#pragma once

#include <array>

#include "support/bytes.h"

namespace vern::objects::jpeg {

inline constexpr int kMaxComponents = 4;

// The first three are the values that a file may state.
enum class ColorTransform : int32_t { None = 0, YCC = 1, YCCK = 2, Unknown = 0x3FFF };

using Lines = std::array<const uint8_t*, kMaxComponents>;

// Turns each `factor` samples into `maxFactor`, until `out` is full.
void widen(const uint8_t* line, int factor, int maxFactor, MutableBytes out);

// Interleaves lines of full width, as RGB or CMYK if there is a transform.
void assembleRow(const Lines& lines, int components, ColorTransform transform, MutableBytes row);

// Makes the row above into this one, when only luma and black differ.
void updateLuma(const Lines& lines, const uint8_t* lumaAbove, int components, MutableBytes row);

}  // namespace vern::objects::jpeg
