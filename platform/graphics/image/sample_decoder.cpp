/*
 * Turns packed samples into RGB bytes, or mask bits into coverage of 0 or 255. A prepare call
 * picks a method and fills the state it needs, above all ramps_ and table_; decode() then follows
 * that choice for a run of pixels in a row. Palettes and device components are worked out ahead by
 * sample value, while calibrated components go through the monitor pixel by pixel. accepts() comes
 * first, since the rest relies on the sample sizes it admits.
 */
#include "platform/graphics/image/sample_decoder.h"

#include <algorithm>
#include <cstring>

namespace vern::graphics {
namespace {

// The top of L*, and the reach of a* and b* either way when no Lab space is set.
constexpr double kLabScale = 100;

// Each bit of a byte as a byte of 0 or 255.
constexpr auto kSpreadBits = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit) table[byte][bit] = byte & (0x80 >> bit) ? 255 : 0;
    return table;
}();

// Samples are packed from the high bit down and their size divides 8, so none straddles two bytes.
// Sample 5 of 2 bits starts at bit 10: byte 1, shifted right by 4.
inline unsigned sampleAt(const uint8_t* row, unsigned index, unsigned bits) {
    const unsigned position = index * bits;
    return row[position / 8] >> (8 - bits - position % 8) & ((1u << bits) - 1);
}

int samplesPerPixel(const GFImageDesc& image) { return image.lookupCount != 0 ? 1 : componentCount(image.colorKind); }

}  // namespace

bool SampleDecoder::accepts(const GFImageDesc& image, GFImageMode mode) {
    const Box bounds = toBox(image.bounds);
    if (!image.bits || bounds.empty() || componentCount(image.colorKind) == 0) return false;
    if (image.rowBytes < (int64_t{bounds.width()} * image.bitsPerPixel + 7) / 8) return false;
    if (mode == GFImageMode::Mask) return image.bitsPerPixel == 1;

    // The division must leave nothing over: 24 bits for three samples give 8 each, while 25 are
    // refused.
    const int samples = samplesPerPixel(image), bits = image.bitsPerPixel / samples;
    return bits * samples == image.bitsPerPixel && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

void SampleDecoder::prepareMask(const GFImageDesc& image) {
    method_ = Method::Mask;
    // No decode, or one from 0 to 1, paints where bits are 0; one from 1 to 0 paints where they
    // are 1.
    paintsZeros_ = !image.decode || image.decode[0] <= image.decode[1];
}

void SampleDecoder::preparePicture(const GFImageDesc& image, const CalibratedSpace& space, const Monitor* monitor) {
    const int samples = samplesPerPixel(image);
    // naturalRamp() reads kind_ and space_, so both are set before the ramps are made.
    kind_ = image.colorKind;
    bits_ = image.bitsPerPixel / samples;
    space_ = space;
    monitor_ = monitor;

    const unsigned maxSample = (1u << bits_) - 1;
    for (int i = 0; i < samples; ++i) {
        if (image.decode) {
            const double low = toDouble(image.decode[2 * i]), high = toDouble(image.decode[2 * i + 1]);
            ramps_[i] = {low, (high - low) / maxSample};
        } else {
            ramps_[i] = image.lookupCount != 0 ? Ramp{0, 1} : naturalRamp(i, maxSample);
        }
    }

    const auto isFullRange = [](const Ramp& ramp) { return ramp.low == 0 && ramp.step == 1.0 / 255; };
    if (samples == 1) {
        method_ = Method::Palette;
        makePalette(image);
    } else if (monitor) {
        // Tested ahead of the verbatim case, as calibrated RGB bytes still need converting.
        method_ = Method::CalibratedComponents;
    } else if (kind_ == kGFRGB && bits_ == 8 && std::all_of(ramps_.begin(), ramps_.begin() + samples, isFullRange)) {
        method_ = Method::Verbatim;
    } else {
        method_ = Method::DeviceComponents;
        for (unsigned sample = 0; sample <= maxSample; ++sample)
            for (int i = 0; i < samples; ++i) table_[sample][i] = toByte(ramps_[i].at(sample));
    }
}

// The whole range of a component.
SampleDecoder::Ramp SampleDecoder::naturalRamp(int component, unsigned maxSample) const {
    if (kind_ != kGFLab) return {0, 1.0 / maxSample};
    if (component == 0) return {0, kLabScale / maxSample};
    if (space_.kind != kGFLab) return {-kLabScale, 2 * kLabScale / maxSample};

    const GFCalParams& params = space_.params;
    const double low = toDouble(component == 1 ? params.gamma[0] : params.gamma[2]);
    const double high = toDouble(component == 1 ? params.gamma[1] : params.matrix[0]);
    return {low, (high - low) / maxSample};
}

Rgb SampleDecoder::toRgb(const Components& color) const {
    return monitor_ ? monitor_->show(kind_, color, space_) : fromDeviceColor(kind_, color);
}

Rgb SampleDecoder::lookUp(const GFImageDesc& image, double index) const {
    const double last = image.lookupCount - 1;
    // Rounds to the nearest entry and clamps: of 256 entries, index 300 takes 255 and -2 takes 0.
    const auto entry = static_cast<size_t>(bounded(index + 0.5, 0, last));
    // Without a table the entries form an even gray ramp; the maximum avoids dividing by zero when
    // there is just one.
    if (!image.lookup) return fromDeviceColor(kGFGray, {static_cast<double>(entry) / std::max(last, 1.0)});

    const int components = componentCount(kind_);
    // Entries of one component take a byte; others take four, with the components last. RGB entry
    // 5 is thus bytes 21 to 23.
    const uint8_t* bytes = components == 1 ? image.lookup + entry : image.lookup + entry * 4 + (4 - components);
    Components color{};
    for (int i = 0; i < components; ++i) color[i] = naturalRamp(i, 255).at(bytes[i]);
    return toRgb(color);
}

void SampleDecoder::makePalette(const GFImageDesc& image) {
    for (unsigned sample = 0; sample < 1u << bits_; ++sample) {
        const double value = ramps_[0].at(sample);
        const Rgb color = image.lookupCount != 0 ? lookUp(image, value) : toRgb({value});
        table_[sample] = {color.red, color.green, color.blue};
    }
}

const uint8_t* SampleDecoder::decode(const uint8_t* row, int first, int count, uint8_t* out) const {
    if (method_ == Method::Verbatim) return row + first * kRgbBytes;
    if (method_ == Method::Mask)
        decodeMask(row, first, count, out);
    else if (method_ != Method::Palette)
        decodeComponents(row, first, count, out);
    else if (bits_ == 8)
        decodePalette<8>(row, first, count, out);
    else if (bits_ == 4)
        decodePalette<4>(row, first, count, out);
    else if (bits_ == 2)
        decodePalette<2>(row, first, count, out);
    else
        decodePalette<1>(row, first, count, out);
    return out;
}

void SampleDecoder::decodeMask(const uint8_t* row, int first, int count, uint8_t* out) const {
    const unsigned flip = paintsZeros_ ? 0xFF : 0;
    const uint8_t* byte = row + first / 8;
    // With first 3 and count 10, byte 0 moved left by 3 gives five pixels; the next copy starts at
    // pixel 5, over the three spare ones, and ends at 13. The overrun is at most 7 bytes, within
    // kSlack.
    for (int skipped = first % 8, x = 0; x < count; x += 8 - skipped, skipped = 0)
        std::memcpy(out + x, kSpreadBits[(*byte++ ^ flip) << skipped & 0xFF].data(), 8);
}

template <int kBits>
void SampleDecoder::decodePalette(const uint8_t* row, int first, int count, uint8_t* out) const {
    constexpr int kPerByte = 8 / kBits;
    // Whole entries are copied; the next pixel covers the fourth byte.
    const auto put = [&](unsigned sample) {
        // The last copy runs one byte past the pixels, which kSlack allows for.
        std::memcpy(out, table_[sample].data(), sizeof table_[0]);
        out += kRgbBytes;
    };
    // Pixels 3 to 12 at 2 bits: one singly up to the byte boundary, two whole bytes, then pixel 12
    // singly.
    const int end = first + count;
    int x = first;
    for (; x < end && x % kPerByte != 0; ++x) put(sampleAt(row, x, kBits));
    for (; x + kPerByte <= end; x += kPerByte) {
        const uint8_t byte = row[x / kPerByte];
#pragma GCC unroll 8
        for (int i = 0; i < kPerByte; ++i) put(sampleAt(&byte, i, kBits));
    }
    for (; x < end; ++x) put(sampleAt(row, x, kBits));
}

void SampleDecoder::decodeComponents(const uint8_t* row, int first, int count, uint8_t* out) const {
    const int components = componentCount(kind_), bits = bits_;
    for (int x = first; x < first + count; ++x, out += kRgbBytes) {
        const auto sample = [&](int i) {
            return bits == 8 ? row[x * components + i] : sampleAt(row, x * components + i, bits);
        };
        // Valid for DeviceComponents alone: preparing calibrated components leaves table_ as it
        // was.
        const auto level = [&](int i) { return table_[sample(i)][i]; };
        Rgb color;
        if (method_ == Method::CalibratedComponents)
            color = toRgb({ramps_[0].at(sample(0)), ramps_[1].at(sample(1)), ramps_[2].at(sample(2))});
        else if (kind_ == kGFCMYK)
            color = fromCmyk(level(0), level(1), level(2), level(3));
        else
            color = {level(0), level(1), level(2)};
        out[0] = color.red;
        out[1] = color.green;
        out[2] = color.blue;
    }
}

}  // namespace vern::graphics
