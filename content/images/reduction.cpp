#include "content/images/reduction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vern::content {
namespace {

constexpr uint8_t kWhite = 255;

template <size_t kCount>
constexpr std::array<uint8_t, kCount> fromSixteenLevels(const uint8_t (&levels)[kCount]) {
    std::array<uint8_t, kCount> bytes{};
    for (size_t index = 0; index < kCount; ++index) bytes[index] = uint8_t(levels[index] * (kWhite / 15));
    return bytes;
}

// The gray of a cell, by the number of its black samples.
template <int kFactor>
constexpr std::array<uint8_t, kFactor * kFactor + 1> kLevels{};
template <>
constexpr auto kLevels<2> = fromSixteenLevels({15, 11, 7, 4, 0});
template <>
constexpr auto kLevels<3> = fromSixteenLevels({15, 12, 10, 7, 5, 3, 2, 1, 0, 0});
template <>
constexpr auto kLevels<4> = fromSixteenLevels({15, 13, 11, 10, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 0, 0, 0});
template <>
constexpr std::array<uint8_t, 37> kLevels<6> = {255, 243, 232, 221, 210, 200, 190, 180, 171, 162, 153, 145, 137,
                                                129, 122, 114, 108, 101, 95,  89,  83,  77,  72,  67,  62,  58,
                                                53,  49,  45,  42,  38,  35,  32,  29,  26,  24,  21};

// Rows are taken a word at a time: as many samples as make whole bytes, and whole pairs of cells of every size.
constexpr int kWordSamples = 48;
constexpr size_t kWordBytes = kWordSamples / 8;

constexpr uint64_t everyNthBit(int n) {
    uint64_t bits = 0;
    for (int bit = 0; bit < kWordSamples; bit += n) bits |= uint64_t(1) << bit;
    return bits;
}

// A set bit for each black sample, the first being the highest. Reads eight bytes.
uint64_t blackSamples(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return ~word >> (64 - kWordSamples);
}

// The same near the end of a row, where only `count` samples are left.
uint64_t blackSamples(const uint8_t* bytes, int count) {
    count = std::min(count, kWordSamples);
    uint8_t copy[sizeof(uint64_t)] = {};
    std::copy_n(bytes, (count + 7) / 8, copy);
    return blackSamples(copy) & ~uint64_t(0) << (kWordSamples - count);
}

// Counts all the cells of a word at once. A cell's count needs more bits than the cell is wide, so the left and the
// right cells of each pair are added up in words of their own.
template <int kFactor>
void reduceWord(const std::array<uint64_t, kFactor>& rows, uint8_t* pixels) {
    constexpr int kPairBits = 2 * kFactor;
    constexpr uint64_t kCountMask = (1 << kPairBits) - 1;
    constexpr uint64_t kCellEnds = everyNthBit(kFactor);
    constexpr uint64_t kRightCells = everyNthBit(kPairBits) * ((1 << kFactor) - 1);

    uint64_t left = 0, right = 0;
    for (const uint64_t row : rows) {
        uint64_t counts = 0;
#pragma GCC unroll 6
        for (int bit = 0; bit < kFactor; ++bit) counts += row >> bit & kCellEnds;
        left += counts >> kFactor & kRightCells;
        right += counts & kRightCells;
    }
#pragma GCC unroll 12
    for (int shift = kWordSamples - kPairBits; shift >= 0; shift -= kPairBits) {
        *pixels++ = kLevels<kFactor>[left >> shift & kCountMask];
        *pixels++ = kLevels<kFactor>[right >> shift & kCountMask];
    }
}

// One row of cells, into pixels that are white to begin with. Most of a scanned page is blank, and is passed over.
template <int kFactor>
void reduceRow(const uint8_t* samples, int rowCount, size_t rowBytes, int width, uint8_t* pixels) {
    for (int left = width; left > 0; left -= kWordSamples, samples += kWordBytes, pixels += kWordSamples / kFactor) {
        std::array<uint64_t, kFactor> rows{};
        uint64_t anyBlack = 0;
        if (left >= 64 && rowCount == kFactor) [[likely]] {
#pragma GCC unroll 6
            for (size_t row = 0; row < kFactor; ++row) anyBlack |= rows[row] = blackSamples(samples + row * rowBytes);
        } else {
            for (size_t row = 0; row < size_t(rowCount); ++row)
                anyBlack |= rows[row] = blackSamples(samples + row * rowBytes, left);
        }
        if (anyBlack != 0) reduceWord<kFactor>(rows, pixels);
    }
}

bool isBlackAndWhite(const PDImageRec& image) {
    const bool isGray = image.colorSpace == "DeviceGray"_atom || image.colorSpace == "CalGray"_atom;
    return isGray && image.bitsPerComponent == 1 && !image.hasDecode && !image.isIndexed() && !image.imageMask;
}

// The device pixels to a sample along one side of the image, which is the vector (x, y) on the device.
int64_t pixelsPerSample(double x, double y, int32_t samples) { return int64_t(std::sqrt(x * x + y * y)) / samples; }

}  // namespace

int32_t PDImageGetReduction(const PDImageRec& image, const FixedMatrix& userToDevice) {
    if (!isBlackAndWhite(image)) return 1;
    const FixedMatrix& m = userToDevice;
    const int64_t scale = std::min(pixelsPerSample(m.a, m.b, image.width), pixelsPerSample(m.c, m.d, image.height));
    if (scale >= kFixedOne) return 1;
    if (scale >= kFixedOne / 2) return 2;
    if (scale > kFixedOne / 3) return 3;
    return scale >= kFixedOne / 4 ? 4 : 6;
}

size_t reducedRowBytes(const PDImageRec& image, int32_t factor) {
    return size_t(cellCount(image.width, kWordSamples)) * size_t(kWordSamples / factor);
}

void PDImageReduce(const PDImageRec& image, const Band& band, int32_t factor, uint8_t* reduced) {
    const auto reduce = factor == 2   ? reduceRow<2>
                        : factor == 3 ? reduceRow<3>
                        : factor == 4 ? reduceRow<4>
                                      : reduceRow<6>;
    const size_t pixelBytes = reducedRowBytes(image, factor);
    for (int32_t row = 0; row < band.rowCount; row += factor, reduced += pixelBytes) {
        std::fill_n(reduced, pixelBytes, kWhite);
        const uint8_t* const samples = band.samples + size_t(row) * image.rowBytes;
        reduce(samples, std::min(factor, band.rowCount - row), image.rowBytes, image.width, reduced);
    }
}

}  // namespace vern::content
