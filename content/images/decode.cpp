/*
 * Works out what an image's samples mean and can rewrite them to match. effectiveDecode gives the
 * array that counts, with a Separation already turned into gray, and the other functions build on
 * it. PDImageApplyDecode takes the cheapest way it can: nothing, a complement of whole bytes, or a
 * table for each component.
 */
#include "content/images/decode.h"

#include <algorithm>

namespace vern::content {
namespace {

constexpr size_t kMaxSamplesPerPixel = std::tuple_size_v<DecodeArray> / 2;

int maxSample(const PDImageRec& image) { return (1 << image.bitsPerComponent) - 1; }

// What the greatest sample stands for by default. The least stands for 0.
Fixed defaultMaximum(const PDImageRec& image) { return image.isIndexed() ? intToFixed(maxSample(image)) : kFixedOne; }

// A mask only says where to paint, so its samples are never turned round as tints.
bool isSeparation(const PDImageRec& image) { return image.colorSpace == "Separation"_atom && !image.imageMask; }

bool allPairsAre(const PDImageRec& image, const DecodeArray& decode, Fixed first, Fixed second) {
    for (size_t component = 0; component < image.samplesPerPixel; ++component) {
        if (decode[2 * component] != first || decode[2 * component + 1] != second) return false;
    }
    return true;
}

uint8_t complement(uint8_t byte) { return uint8_t(~byte); }

using SampleMap = std::array<uint8_t, 256>;

// Tabulates the result for each possible sample. The 64-bit type keeps high - low from overflowing
// when the two lie far apart. The clamp is needed even for plain values: with 1 bit and the range
// 0 to 1, sample 1 comes out as 2 and is cut to 1.
SampleMap mapSamples(const PDImageRec& image, int64_t low, int64_t high) {
    const int most = maxSample(image);
    const int shift = image.isIndexed() ? kFixedShift : kFixedShift - image.bitsPerComponent;
    const int64_t step = (high - low) / most;
    SampleMap map{};
    for (int sample = 0; sample <= most; ++sample)
        map[size_t(sample)] = uint8_t(std::clamp<int64_t>((low + step * sample) >> shift, 0, most));
    return map;
}

void rewriteRow(const PDImageRec& image, std::span<const SampleMap> maps, uint8_t* row) {
    const unsigned bits = image.bitsPerComponent, most = unsigned(maxSample(image));
    size_t position = 0;
    for (size_t column = 0; column < image.width; ++column) {
        for (const SampleMap& map : maps) {
            // Samples are packed from the high bits down: with 4 bits, position 4 gives shift 0,
            // the low half of the byte. Sizes of 1, 2, 4 or 8 bits never cross into the next byte.
            uint8_t& byte = row[position / 8];
            const unsigned shift = 8 - bits - position % 8;
            byte = uint8_t((byte & ~(most << shift)) | unsigned(map[byte >> shift & most]) << shift);
            position += bits;
        }
    }
}

}  // namespace

DecodeArray effectiveDecode(const PDImageRec& image) {
    const Fixed most = defaultMaximum(image);
    DecodeArray decode = image.hasDecode ? image.decode : DecodeArray{0, most, 0, most, 0, most, 0, most};
    if (isSeparation(image) && !image.isIndexed()) {
        // The default pair 0, 1 becomes 1, 0. Saturating matters for a very negative value, where
        // the difference would not fit in a Fixed.
        for (Fixed& tint : decode) tint = saturate<Fixed>(int64_t(kFixedOne) - tint);
    }
    return decode;
}

bool PDImageDecodeIsDefault(const PDImageRec& image) {
    return allPairsAre(image, effectiveDecode(image), 0, defaultMaximum(image));
}

void PDImageApplyDecode(const PDImageRec& image, MutableBytes rows) {
    if (!image.hasDecode && PDImageDecodeIsDefault(image)) return;
    const DecodeArray decode = effectiveDecode(image);
    if (allPairsAre(image, decode, defaultMaximum(image), 0)) {
        // Inverting the bits reverses a sample at any depth: 2-bit 01 becomes 10, which is 3 - 1.
        std::transform(rows.begin(), rows.end(), rows.begin(), complement);
        return;
    }

    std::array<SampleMap, kMaxSamplesPerPixel> maps;
    for (size_t component = 0; component < image.samplesPerPixel; ++component)
        maps[component] = mapSamples(image, decode[2 * component], decode[2 * component + 1]);
    for (; rows.size() >= image.rowBytes; rows = rows.subspan(image.rowBytes))
        rewriteRow(image, std::span(maps).first(image.samplesPerPixel), rows.data());
}

Bytes effectiveLookup(const PDImageRec& image, LookupBuffer& buffer) {
    // The result points into the image or into the buffer, so both must outlive it.
    if (!isSeparation(image)) return image.lookup;
    return {buffer.begin(), std::transform(image.lookup.begin(), image.lookup.end(), buffer.begin(), complement)};
}

}  // namespace vern::content
