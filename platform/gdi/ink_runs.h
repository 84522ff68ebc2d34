// Finds the runs of ink in a 1-bit pixmap, a machine word at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/pixmap.h"

namespace vern::gdi {

// The first `count` bytes, at most 8, with the leftmost pixel in the most significant bit.
inline uint64_t loadPixelWord(const uint8_t* bytes, int count) {
    uint64_t word = 0;
    if (count >= 8) {
        std::memcpy(&word, bytes, sizeof word);
        return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    for (int i = 0; i < count; ++i) word |= uint64_t{bytes[i]} << (56 - 8 * i);
    return word;
}

// Calls visit(from, to) for the ink in the columns [left, right) of row y, from left to right. A long run may come in
// pieces.
template <class Visit>
void forEachInkRun(const Pixmap& mask, int y, int left, int right, Visit&& visit) {
    constexpr uint64_t kAll = ~uint64_t{0};
    const uint64_t paper = mask.format == PixelFormat::SetIsPaper ? kAll : 0;
    const uint8_t* row = mask.row(y);
    const int first = left - mask.bounds.left;
    const int end = right - mask.bounds.left;

    for (int base = first & ~7; base < end; base += 64) {
        uint64_t ink = loadPixelWord(row + base / 8, (end - base + 7) / 8) ^ paper;
        if (base < first) ink &= kAll >> (first - base);
        if (end - base < 64) ink &= ~(kAll >> (end - base));
        while (ink) {
            const int from = std::countl_zero(ink);
            const int to = from + std::countl_one(ink << from);
            visit(mask.bounds.left + base + from, mask.bounds.left + base + to);
            ink = to < 64 ? ink & (kAll >> to) : 0;
        }
    }
}

}  // namespace vern::gdi
