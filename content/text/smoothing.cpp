#include "content/text/smoothing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace vern::content {
namespace {

constexpr int32_t kSamplesAcross = 4, kSamplesDown = 2;
constexpr int32_t kSpareRows = 2;
constexpr int32_t kPixelsPerWord = 8;

// In pixels. Four times this still leaves room for a glyph's overhang.
constexpr int32_t kMostReach = 8000;
// Four times this is within what the Type 1 rasterizer takes.
constexpr int32_t kLargestEm = 3000;

// By the number of samples that have ink.
constexpr std::array<uint8_t, 16> kLevels{0x00, 0x44, 0x77, 0x99, 0xBB, 0xDD, 0xEE, 0xFF, 0xFF};

// Two pixels, by a byte that has their counts in its halves.
constexpr auto kPairs = [] {
    std::array<std::array<uint8_t, 2>, 256> pairs{};
    for (size_t counts = 0; counts < pairs.size(); ++counts)
        pairs[counts] = {kLevels[counts >> 4], kLevels[counts & 15]};
    return pairs;
}();

// Of eight pixels in one row of samples: each half of a byte becomes the number of its set bits.
uint32_t countSamples(const uint8_t* samples) {
    uint32_t word;
    std::memcpy(&word, samples, sizeof word);
    word -= (word >> 1) & 0x55555555;
    return (word & 0x33333333) + ((word >> 2) & 0x33333333);
}

void reduceRow(uint8_t* pixels, const uint8_t* upper, const uint8_t* lower, int32_t sampleBytes) {
    for (int32_t at = 0; at < sampleBytes; at += sizeof(uint32_t)) {
        const uint32_t counts = countSamples(upper + at) + countSamples(lower + at);
        uint8_t pairs[sizeof counts];
        std::memcpy(pairs, &counts, sizeof counts);
        for (const uint8_t pair : pairs) pixels = std::copy_n(kPairs[pair].data(), 2, pixels);
    }
}

}  // namespace

bool Supersampler::canSmooth(const FixedMatrix& matrix, Rect16 box) {
    const auto pixels = [](Fixed length, int32_t from = 0) { return std::abs(fixedFloor(length) - from); };
    const int32_t em = std::max({pixels(matrix.a), pixels(matrix.b), pixels(matrix.c), pixels(matrix.d)});
    const int32_t reach =
        std::max({box.right - box.left, box.yMax - box.yMin, pixels(matrix.h, box.left), pixels(matrix.v, box.yMin)});
    return em <= kLargestEm && reach <= kMostReach && std::max(box.right, box.yMax) <= INT16_MAX - kPixelsPerWord;
}

Rect16 Supersampler::withWorkingRoom(Rect16 box) {
    const int32_t width = roundUp(box.right - box.left, kPixelsPerWord);
    return {box.left, box.yMin, int16_t(box.left + width), int16_t(box.yMax + kSpareRows)};
}

Supersampler::Supersampler(uint8_t* coverage, Rect16 box, int32_t rowBytes)
    : coverage_(coverage),
      box_(box),
      rowBytes_(rowBytes),
      width_(box.right - box.left),
      height_(box.yMax - box.yMin - kSpareRows) {}

InkBitmap Supersampler::samples() const {
    return {coverage_ + kSpareRows * rowBytes_,
            {0, 0, int16_t(width_ * kSamplesAcross), int16_t(height_ * kSamplesDown)},
            rowBytes_ / kSamplesDown};
}

FixedMatrix Supersampler::magnified(const FixedMatrix& m) const {
    const FixedPoint origin = FixedPoint{m.h, m.v} - FixedPoint{intToFixed(box_.left), intToFixed(box_.yMin)};
    return {m.a * kSamplesAcross, m.b * kSamplesDown,        m.c * kSamplesAcross,
            m.d * kSamplesDown,   origin.h * kSamplesAcross, origin.v * kSamplesDown};
}

void Supersampler::reduce() const {
    const int32_t sampleBytes = rowBytes_ / kSamplesDown;
    uint8_t* row = coverage_;
    for (int32_t y = 0; y < height_; ++y, row += rowBytes_) {
        const uint8_t* const upper = row + kSpareRows * rowBytes_;
        reduceRow(row, upper, upper + sampleBytes, sampleBytes);
    }
    std::fill_n(row, kSpareRows * rowBytes_, 0);
}

}  // namespace vern::content
