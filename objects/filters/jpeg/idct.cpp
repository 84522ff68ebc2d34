// The inverse DCT of Arai, Agui and Nakajima in shifts and sums, on eight columns or rows at a time.

#include "objects/filters/jpeg/idct.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/system/vectorized.h"

namespace vern::objects::jpeg {
namespace {

// The 15 bits of prescale, and 3 for the division by eight that the transform leaves out. A lone
// first coefficient of 80 becomes 80 * 32768, which shifted by 18 is 10.
constexpr int kScaleBits = 18;
constexpr uint32_t kLevelShift = (257 << kScaleBits) / 2;  // 128, and a half to round with

using Lanes [[gnu::vector_size(32)]] = uint32_t;
using SignedLanes [[gnu::vector_size(32)]] = int32_t;

// Lanes are unsigned so that sums wrap; the detour through signed lanes makes the shift keep the
// sign.
[[gnu::always_inline]] inline Lanes shift(Lanes v, int bits) { return Lanes(SignedLanes(v) >> bits); }

// 1.25 v, plus an eighth of 1.3125 v, is 1.41406 v; half of that is 0.70703 v.
[[gnu::always_inline]] inline Lanes times0707(Lanes v) {
    const Lanes w = v + shift(v, 2);
    return shift(shift(shift(v, 4) + w, 3) + w, 1);
}

[[gnu::always_inline]] inline Lanes times0383(Lanes v) { return shift(v - shift(v, 2), 1) + shift(v - shift(v, 6), 7); }

[[gnu::always_inline]] inline Lanes times1307(Lanes v) {
    return shift(v, 2) + v - shift(v - shift(v, 2), 7) + shift(v, 4);
}

[[gnu::always_inline]] inline Lanes times0541(Lanes v) {
    const Lanes z = v + shift(v, 4);
    return shift(shift(shift(z, 2) + v, 6) + z, 1);
}

// One dimension of the transform, for eight lanes at once. Inputs must already carry the factors
// of prescale. The even and odd halves are finished before x is overwritten, and then each pair of
// outputs is their sum and difference. A lone x[0] comes out unchanged in all eight places.
[[gnu::always_inline]] inline void transform(Lanes (&x)[kBlockSide]) {
    const Lanes a = x[3] - x[5], b = x[1] - x[7], outer = x[1] + x[7], inner = x[3] + x[5];
    const Lanes e = times0707(outer - inner), f = times0383(b - a);
    const Lanes g = times1307(b) - f, h = f - times0541(a);
    const Lanes odd[] = {outer + inner + g, g + e, e + h, h};

    const Lanes m = times0707(x[2] - x[6]), n = m + x[2] + x[6], sum = x[0] + x[4], difference = x[0] - x[4];
    const Lanes even[] = {sum + n, difference + m, difference - m, sum - n};

    for (int i = 0; i < 4; ++i) x[i] = even[i] + odd[i], x[7 - i] = even[i] - odd[i];
}

// Interleaves within each half of four lanes, not across the vector: a0 b0 a1 b1, then a4 b4 a5
// b5.
[[gnu::always_inline]] inline Lanes zipLow(Lanes a, Lanes b) {
    return __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
}
[[gnu::always_inline]] inline Lanes zipHigh(Lanes a, Lanes b) {
    return __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
}

// The first loop transposes within halves, so that y[0] holds column 0 of rows 0 to 3 and then
// column 4 of the same rows. The second joins the matching halves from rows 4 to 7.
[[gnu::always_inline]] inline void transpose(Lanes (&x)[kBlockSide]) {
    Lanes y[kBlockSide];
    for (int i = 0; i < kBlockSide; i += 4) {
        const Lanes a = zipLow(x[i], x[i + 2]), b = zipLow(x[i + 1], x[i + 3]);
        const Lanes c = zipHigh(x[i], x[i + 2]), d = zipHigh(x[i + 1], x[i + 3]);
        y[i] = zipLow(a, b), y[i + 1] = zipHigh(a, b), y[i + 2] = zipLow(c, d), y[i + 3] = zipHigh(c, d);
    }
    for (int i = 0; i < 4; ++i) {
        x[i] = __builtin_shufflevector(y[i], y[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        x[i + 4] = __builtin_shufflevector(y[i], y[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// Clamping has to come before pack, where a value outside a byte would spill into its neighbours.
[[gnu::always_inline]] inline Lanes toSamples(Lanes scaled) {
    const SignedLanes value = SignedLanes(scaled) >> kScaleBits, black = {}, white = black + 255;
    const SignedLanes positive = value < black ? black : value;
    return Lanes(positive > white ? white : positive);
}

// Four columns as the four bytes of each row.
[[gnu::always_inline]] inline Lanes pack(const Lanes* columns) {
    return toSamples(columns[0]) | toSamples(columns[1]) << 8 | toSamples(columns[2]) << 16 |
           toSamples(columns[3]) << 24;
}

}  // namespace

// The quantisers take this in, so the transform needs no multiplication of its own. The first
// place gets 32768, and the second, in row 0 and column 1, gets 32768 / 1.38704 = 23624.
uint32_t prescale(int index) {
    const auto factor = [](int n) { return n == 0 ? 1 : std::numbers::sqrt2 * std::cos(n * std::numbers::pi / 16); };
    return std::lround(32768 / (factor(kZigzag[index] / kBlockSide) * factor(kZigzag[index] % kBlockSide)));
}

VERN_VECTORIZED void inverseTransform(Coefficients& block, uint8_t* out, size_t stride) {
    Lanes x[kBlockSide];
    for (int row = 0; row < kBlockSide; ++row) {
        const Lanes zero = {};
        std::memcpy(&x[row], &block[row * kBlockSide], sizeof(Lanes));
        std::memcpy(&block[row * kBlockSide], &zero, sizeof(Lanes));
    }
    // Only the first coefficient is raised. Both passes spread it evenly, so each of the 64
    // samples gains 128 and the rounding half.
    x[0] += Lanes{kLevelShift};
    transform(x);
    transpose(x);
    transform(x);

    const Lanes left = pack(x), right = pack(x + 4);
    const Lanes pairs[] = {zipLow(left, right), zipHigh(left, right)};
    uint64_t rows[kBlockSide];
    std::memcpy(rows, pairs, sizeof rows);
    // Zipping within halves leaves the rows in the order 0, 1, 4, 5, 2, 3, 6, 7; these indices put
    // them back.
    for (const int row : {0, 1, 4, 5, 2, 3, 6, 7}) std::memcpy(out, &rows[row], kBlockSide), out += stride;
}

// Expects dc already multiplied by its prescaled quantiser. A coefficient of 80 with quantiser 1
// gives 10 + 128.5, so every sample is 138.
void inverseTransformFlat(uint32_t dc, uint8_t* out, size_t stride) {
    const int sample = std::clamp(int32_t(dc + kLevelShift) >> kScaleBits, 0, 255);
    for (int row = 0; row < kBlockSide; ++row, out += stride) std::memset(out, sample, kBlockSide);
}

}  // namespace vern::objects::jpeg
