#include "fontengine/cache/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vern::fontengine {
namespace {

using Word = uint64_t;

// As many pixels as fit in a word wherever in a byte they start.
constexpr int32_t kColumnWidth = 56;

// Between the order of memory and the order of pixels, in which the leftmost is the high bit.
constexpr Word pixelOrder(Word word) {
    return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

Word load(Bytes bytes, size_t offset) {
    Word word = 0;
    if (offset + sizeof word <= bytes.size()) [[likely]] {
        std::memcpy(&word, bytes.data() + offset, sizeof word);
        return pixelOrder(word);
    }
    for (int shift = 56; offset < bytes.size(); shift -= 8) word |= Word{bytes[offset++]} << shift;
    return word;
}

void merge(MutableBytes bytes, size_t offset, Word ink) {
    if (offset + sizeof ink <= bytes.size()) [[likely]] {
        Word word;
        std::memcpy(&word, bytes.data() + offset, sizeof word);
        word |= pixelOrder(ink);
        std::memcpy(bytes.data() + offset, &word, sizeof word);
        return;
    }
    for (; offset < bytes.size(); ink <<= 8) bytes[offset++] |= uint8_t(ink >> 56);
}

}  // namespace

void BitmapOrRect(const T1GlyphBitmap& source, const T1BitmapDesc& destination, int32_t x, int32_t y) {
    const int64_t left = std::max(x, 0), right = std::min<int64_t>(int64_t{x} + source.width, destination.width);
    const int64_t top = std::max(y, 0), bottom = std::min<int64_t>(int64_t{y} + source.height, destination.height);
    if (top >= bottom) return;

    // Copies, because for all the compiler knows the stores below could change the two records.
    const Bytes from = source.bits;
    const MutableBytes to = destination.bits;
    const size_t fromStride = source.rowBytes, toStride = destination.rowBytes;

    for (int64_t column = left; column < right; column += kColumnWidth) {
        const size_t fromX = column - x, toX = column;
        const Word mask = (~Word{0} << (64 - std::min<int64_t>(right - column, kColumnWidth))) >> fromX % 8;
        const int turn = int(toX % 8) - int(fromX % 8);
        size_t fromOffset = (top - y) * fromStride + fromX / 8, toOffset = top * toStride + toX / 8;
        for (int64_t row = top; row < bottom; ++row, fromOffset += fromStride, toOffset += toStride)
            merge(to, toOffset, std::rotr(load(from, fromOffset) & mask, turn));
    }
}

void BitmapEmbolden(const T1GlyphBitmap& source, const T1BitmapDesc& destination, int32_t smear, int32_t thicken) {
    for (int32_t y = 0; y <= thicken; ++y)
        for (int32_t x = 0; x <= smear; ++x) BitmapOrRect(source, destination, x, y);
}

}  // namespace vern::fontengine
