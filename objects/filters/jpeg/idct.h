#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vern::objects::jpeg {

inline constexpr int kBlockSide = 8;
inline constexpr int kBlockArea = kBlockSide * kBlockSide;

// Unsigned, so that the sums of hostile coefficients wrap.
using Coefficients = std::array<uint32_t, kBlockArea>;

// Where the coefficients of the zigzag order stand in a block.
inline constexpr std::array<uint8_t, kBlockArea> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The transform leaves its scale factors to the quantisers. This is the one for a place in the zigzag order.
uint32_t prescale(int index);

// Writes the block's 8 x 8 samples, and clears it for the next.
void inverseTransform(Coefficients& block, uint8_t* out, size_t stride);

// The same for a block that has only its first coefficient.
void inverseTransformFlat(uint32_t dc, uint8_t* out, size_t stride);

}  // namespace vern::objects::jpeg
