/*
 * Blends a colour into a row of pixels by coverage, mixes several rows into one by weights, and
 * resamples a row to other columns. Each operation has a portable loop, and on x86-64 an AVX2
 * version as well; rowKernels picks the set that the processor can run, and the AVX2 functions
 * must be reached only through that choice. The blending and column-scaling vectors leave their
 * remaining pixels to the portable loops. Mixing and scaling work in fixed point and count on the
 * weights of one output sample adding up to kFullWeight.
 */
#include "platform/graphics/row_kernels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vern::graphics {
namespace {

using gdi::kRgbBytes;
using gdi::Rgb;

// Added before the shift, so that results round to nearest: 10 and 11 in equal parts give 11.
constexpr unsigned kHalfWeight = kFullWeight / 2;

void blendCoverage(uint8_t* pixels, const uint8_t* coverage, int count, Rgb color) {
    constexpr int kWord = sizeof(uint64_t);
    for (int x = 0; x < count; x += kWord) {
        // Coverage is mostly tested eight bytes at a time, to pass over empty stretches quickly. A
        // tail of fewer than eight keeps the 1, which sends it to the loop without reading beyond
        // the row.
        uint64_t word = 1;
        if (count - x >= kWord) std::memcpy(&word, coverage + x, kWord);
        if (!word) continue;
        for (int i = x; i < std::min(x + kWord, count); ++i)
            if (coverage[i]) blendPixel(pixels + i * kRgbBytes, color, coverage[i]);
    }
}

void mixRows(uint8_t* out, const uint8_t* const* rows, const uint8_t* weights, int rowCount, int size) {
    for (int i = 0; i < size; ++i) {
        unsigned sum = kHalfWeight;
        for (int row = 0; row < rowCount; ++row) sum += unsigned{weights[row]} * rows[row][i];
        out[i] = static_cast<uint8_t>(sum >> kWeightBits);
    }
}

// Column x reads 2 * planes neighbouring pixels from taps.first[x] on, and all of them must be
// readable, even those of no weight. `from` lets a vector version hand over its last columns.
template <int kChannels>
void scalePixels(uint8_t* out, const uint8_t* source, const ColumnTaps& taps, int from) {
    for (int x = from; x < taps.count; ++x) {
        for (int channel = 0; channel < kChannels; ++channel) {
            const uint8_t* sample = source + taps.first[x] * kChannels + channel;
            unsigned sum = kHalfWeight;
            for (int plane = 0; plane < taps.planes; ++plane, sample += 2 * kChannels) {
                // Weights lie plane by plane, a pair for each column: with 100 columns, the pair
                // of plane 1 and column 3 starts at 2 * 103 = 206.
                const uint8_t* pair = taps.weights + 2 * (plane * taps.count + x);
                sum += unsigned{pair[0]} * sample[0] + unsigned{pair[1]} * sample[kChannels];
            }
            out[x * kChannels + channel] = static_cast<uint8_t>(sum >> kWeightBits);
        }
    }
}

void scaleRgb(uint8_t* out, const uint8_t* source, const ColumnTaps& taps) {
    scalePixels<kRgbBytes>(out, source, taps, 0);
}

#if defined(__x86_64__)
// Lets these functions use AVX2 while the rest of the file is built for any x86-64. The helpers
// carry it too, so that they can be inlined.
#define VERN_AVX2 __attribute__((target("avx2")))

VERN_AVX2 inline __m128i load16(const uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

VERN_AVX2 inline long long load8(const uint8_t* bytes) {
    long long word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

VERN_AVX2 inline void store16(uint8_t* bytes, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), value);
}

VERN_AVX2 inline __m128i narrow(__m256i words) {
    // The halves are packed as two 128-bit vectors because a 256-bit pack works within lanes and
    // would leave the bytes out of order.
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// Multiplying by 257 and keeping the high half divides by 255, rounded by the 128. For 100 under
// 200 at alpha 128 the sum is 12700 + 25600 + 128 = 38428, which gives 150. The largest sum, 255 *
// 255 + 128, still fits 16 unsigned bits.
VERN_AVX2 inline void blend16(uint8_t* bytes, __m256i over, __m128i alphaBytes) {
    const __m256i alpha = _mm256_cvtepu8_epi16(alphaBytes);
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(kOpaque), alpha);
    __m256i sum = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(load16(bytes)), rest);
    sum = _mm256_add_epi16(sum, _mm256_add_epi16(_mm256_mullo_epi16(over, alpha), _mm256_set1_epi16(128)));
    store16(bytes, narrow(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(257))));
}

// Sixteen pixels at a time, which are three vectors of bytes.
VERN_AVX2 void blendCoverageAvx2(uint8_t* pixels, const uint8_t* coverage, int count, Rgb color) {
    // Repeats each pixel's coverage for its three channels, across the 48 bytes of sixteen pixels.
    const __m128i pixelOfByte[3] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                                    _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                                    _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    static constexpr uint8_t kChannelOfByte[18] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    const __m128i channels = _mm_cvtsi32_si128(color.red | color.green << 8 | color.blue << 16);
    __m256i over[3];
    // Vector i starts at byte 16 * i, which is channel i of a pixel, so the pattern is read from
    // offset i. That is why it has 18 entries.
    for (int i = 0; i < 3; ++i) over[i] = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(channels, load16(kChannelOfByte + i)));

    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i alpha = load16(coverage + x);
        if (_mm_testz_si128(alpha, alpha)) continue;
        uint8_t* bytes = pixels + x * kRgbBytes;
        blend16(bytes, over[0], _mm_shuffle_epi8(alpha, pixelOfByte[0]));
        blend16(bytes + 16, over[1], _mm_shuffle_epi8(alpha, pixelOfByte[1]));
        blend16(bytes + 32, over[2], _mm_shuffle_epi8(alpha, pixelOfByte[2]));
    }
    blendCoverage(pixels + x * kRgbBytes, coverage + x, count - x, color);
}

VERN_AVX2 void mixRowsAvx2(uint8_t* out, const uint8_t* const* rows, const uint8_t* weights, int rowCount, int size) {
    if (size < 16) return mixRows(out, rows, weights, rowCount, size);
    for (int next = 0; next < size; next += 16) {
        // For a size of 40 the vectors start at 0, 16 and 24. Bytes 24 to 31 are made twice, so
        // `out` must not be one of the rows. Rows shorter than one vector have already gone to
        // mixRows.
        const int i = std::min(next, size - 16);  // the last vector overlaps the one before
        __m256i sum = _mm256_set1_epi16(kHalfWeight);
        for (int row = 0; row < rowCount; ++row) {
            const __m256i samples = _mm256_cvtepu8_epi16(load16(rows[row] + i));
            // Lanes have 16 bits, so the weights may not add up to more than kFullWeight.
            sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(samples, _mm256_set1_epi16(weights[row])));
        }
        store16(out + i, narrow(_mm256_srli_epi16(sum, kWeightBits)));
    }
}

// Four pixels at a time, each in eight bytes. The multiplication wants one signed side, so samples are centred on zero
// and the offset, which is the same for all as the weights of a picture add up, is put back at the end.
VERN_AVX2 void scaleRgbAvx2(uint8_t* out, const uint8_t* source, const ColumnTaps& columns) {
    // Puts the same channel of two neighbouring pixels side by side, since the multiplication adds
    // adjacent products.
    const __m256i pairChannels =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 3, 1, 4, 2, 5, -1, -1, 8, 11, 9, 12, 10, 13, -1, -1));
    // Gives each pixel its own pair of weights, repeated over its eight bytes.
    const __m256i spreadWeights = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                                   4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
    const __m128i dropFourth = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const ColumnTaps taps = columns;  // a copy, which the stores below cannot be thought to change

    int x = 0;
    for (; x + 4 <= taps.count; x += 4) {
        const int32_t* first = taps.first + x;
        // With every sample at 200, the centred samples add 72 * kFullWeight and this start adds
        // 128 * kFullWeight, which shifts down to 200.
        __m256i sum = _mm256_set1_epi16(128 * kFullWeight + kHalfWeight);
        for (int plane = 0; plane < taps.planes; ++plane) {
            const uint8_t* base = source + plane * 2 * kRgbBytes;
            __m256i samples =
                _mm256_setr_epi64x(load8(base + first[0] * kRgbBytes), load8(base + first[1] * kRgbBytes),
                                   load8(base + first[2] * kRgbBytes), load8(base + first[3] * kRgbBytes));
            samples = _mm256_xor_si256(_mm256_shuffle_epi8(samples, pairChannels), _mm256_set1_epi8(-128));
            const __m256i pairs = _mm256_set1_epi64x(load8(taps.weights + 2 * (plane * taps.count + x)));
            sum = _mm256_add_epi16(sum, _mm256_maddubs_epi16(_mm256_shuffle_epi8(pairs, spreadWeights), samples));
        }
        // Stores 16 bytes of which 12 are pixels. The next group overwrites the other four; after
        // the last group of a row they need room in `out`.
        store16(out + x * kRgbBytes, _mm_shuffle_epi8(narrow(_mm256_srli_epi16(sum, kWeightBits)), dropFourth));
    }
    scalePixels<kRgbBytes>(out, source, taps, x);
}

constexpr RowKernels kAvx2Kernels{blendCoverageAvx2, mixRowsAvx2, scaleRgbAvx2};
#endif

}  // namespace

const RowKernels kPortableKernels{blendCoverage, mixRows, scaleRgb};

const RowKernels& rowKernels() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return kAvx2Kernels;
#endif
    return kPortableKernels;
}

// One channel, and the portable loop on every processor.
void scaleCoverage(uint8_t* out, const uint8_t* source, const ColumnTaps& taps) {
    scalePixels<1>(out, source, taps, 0);
}

}  // namespace vern::graphics
