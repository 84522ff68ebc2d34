// A black-and-white image shown smaller than its resolution is first made a smaller gray one: each square cell of
// samples becomes a pixel. The levels lean to the dark side, so that thin strokes stay legible.
#pragma once

#include "content/images/image_source.h"

namespace vern::content {

// Cells of every size fit into a band of this many rows.
inline constexpr int32_t kReductionRowMultiple = 12;

// The side of a cell for drawing `image` under this matrix: 2, 3, 4 or 6; or 1 if it is not to be reduced.
int32_t PDImageGetReduction(const PDImageRec& image, const FixedMatrix& userToDevice);

// How many cells cover `samples`.
constexpr int32_t cellCount(int32_t samples, int32_t factor) { return (samples + factor - 1) / factor; }

// The bytes from one row of a reduced band to the next.
size_t reducedRowBytes(const PDImageRec& image, int32_t factor);

// Writes a byte of gray for each cell of the band. What a cell has beyond the image or the band counts as white.
void PDImageReduce(const PDImageRec& image, const Band& band, int32_t factor, uint8_t* reduced);

}  // namespace vern::content
