// One-bit bitmaps: rows from the top down, the leftmost pixel in the high bit, 1 for ink.
#pragma once

#include <cstdint>

#include "support/bytes.h"

namespace vern::fontengine {

// `bits` holds at least `height` rows. It may go on beyond them, which lets the last row be moved a word at a time.
template <class Byte>
struct BitmapView {
    std::span<Byte> bits;
    int32_t rowBytes;
    int32_t width;
    int32_t height;
};

using T1GlyphBitmap = BitmapView<const uint8_t>;
using T1BitmapDesc = BitmapView<uint8_t>;

// The rows of a glyph are padded to 16 bits.
constexpr int32_t glyphRowBytes(int32_t width) { return (width + 15) / 16 * 2; }

// Adds the ink of `source` to `destination`, with its first pixel at (x, y). What falls outside is left out.
void BitmapOrRect(const T1GlyphBitmap& source, const T1BitmapDesc& destination, int32_t x, int32_t y);

// Spreads the ink of `source` `smear` pixels to the right and `thicken` downward, into a blank `destination`.
void BitmapEmbolden(const T1GlyphBitmap& source, const T1BitmapDesc& destination, int32_t smear, int32_t thicken);

}  // namespace vern::fontengine
