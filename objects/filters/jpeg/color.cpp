/*
 * Turns lines of decoded samples into rows of pixels. A component of lower resolution goes through
 * widen first, because assembleRow needs one sample a pixel from each line. assembleRow builds a
 * row from nothing, while updateLuma corrects a row that still holds the pixels above. Nothing is
 * kept between calls.
 */
#include "objects/filters/jpeg/color.h"

#include "platform/system/vectorized.h"

namespace vern::objects::jpeg {
namespace {

[[gnu::always_inline]] inline uint8_t clamped(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// The equations of ITU-R BT.601, centred and rounded: red and blue in 16.16, green in 12.20.
[[gnu::always_inline]] inline uint8_t red(int y, int cr) { return clamped(y + ((91'881 * cr - 11'728'000) >> 16)); }
[[gnu::always_inline]] inline uint8_t blue(int y, int cb) { return clamped(y + ((116'130 * cb - 14'831'872) >> 16)); }
// The offset of cb also carries the half for the last shift: with both at 128 the terms are 32 and
// 0, and 32 >> 6 takes nothing from y.
[[gnu::always_inline]] inline uint8_t green(int y, int cb, int cr) {
    return clamped(y - ((((360'853 * cb - 45'656'704) >> 14) + ((748'826 * cr - 95'841'536) >> 14)) >> 6));
}

VERN_VECTORIZED void toRGB(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* __restrict out,
                           size_t width) {
    for (size_t x = 0; x < width; ++x, out += 3)
        out[0] = red(y[x], cr[x]), out[1] = green(y[x], cb[x], cr[x]), out[2] = blue(y[x], cb[x]);
}

VERN_VECTORIZED void toCMYK(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* k,
                            uint8_t* __restrict out, size_t width) {
    for (size_t x = 0; x < width; ++x, out += 4)
        out[0] = ~red(y[x], cr[x]), out[1] = ~green(y[x], cb[x], cr[x]), out[2] = ~blue(y[x], cb[x]), out[3] = k[x];
}

VERN_VECTORIZED void doubleSamples(const uint8_t* line, uint8_t* __restrict out, size_t count) {
    for (size_t x = 0; x < count; ++x) out[2 * x] = out[2 * x + 1] = line[x];
}

}  // namespace

// The size of out must be a multiple of maxFactor, since each turn writes that many. Two into
// three makes 10, 20 into 10, 15, 20; three into four makes a, b, c into a, b, b, c.
void widen(const uint8_t* line, int factor, int maxFactor, MutableBytes out) {
    if (maxFactor == 2 * factor) return doubleSamples(line, out.data(), out.size() / 2);
    for (size_t x = 0; x < out.size(); x += maxFactor, line += factor) {
        for (int i = 0; i < maxFactor; ++i) out[x + i] = line[factor == 1 ? 0 : (i + 1) / 2];
        if (factor == 2) out[x + 1] = (line[0] + line[1] + 1) / 2;  // two into three
    }
}

void assembleRow(const Lines& lines, int components, ColorTransform transform, MutableBytes row) {
    const size_t width = row.size() / components;
    if (transform == ColorTransform::YCC) return toRGB(lines[0], lines[1], lines[2], row.data(), width);
    if (transform == ColorTransform::YCCK) return toCMYK(lines[0], lines[1], lines[2], lines[3], row.data(), width);
    for (int c = 0; c < components; ++c) {
        for (size_t x = 0; x < width; ++x) row[x * components + c] = lines[c][x];
    }
}

// Equal chroma adds equal amounts in both rows, so the change in luma is enough: 100 above and 110
// here raise red, green and blue by 10, up to 255. Inks are complements and fall instead. The row
// must come from a transform.
void updateLuma(const Lines& lines, const uint8_t* lumaAbove, int components, MutableBytes row) {
    const bool inks = components == kMaxComponents;
    for (size_t x = 0; x < row.size() / components; ++x) {
        const int lighter = lines[0][x] - lumaAbove[x];
        for (uint8_t& value : row.subspan(x * components, 3)) value = clamped(inks ? value - lighter : value + lighter);
        if (inks) row[x * components + 3] = lines[3][x];
    }
}

}  // namespace vern::objects::jpeg
