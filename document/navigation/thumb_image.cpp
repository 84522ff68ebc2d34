/*
 * Turns a thumbnail's stream into a bitmap that the graphics library can draw. The constructor
 * takes the size and the bit depth first, then the color space with its palette, then the samples;
 * the order matters, since the length of a row follows from the width and the bits per pixel set
 * before. Values out of range and data of the wrong length raise BadThumbnail. The finished bitmap
 * points into the palette and sample vectors, so neither may change once it is filled.
 */
#include "document/navigation/thumb_image.h"

#include <algorithm>

#include "document/errors.h"
#include "objects/access.h"
#include "support/arithmetic.h"
#include "support/streams/stream.h"

namespace vern::document {

using namespace objects;

namespace {

constexpr int32_t kRgb = 3;
constexpr int32_t kMaxHighestIndex = 255;
constexpr size_t kRowAlignment = 4;

void requireSound(bool condition) { require(condition, DocError::BadThumbnail); }

int32_t integerUpTo(OvoObj number, int32_t most) {
    const int32_t value = OvoIntegerValue(number);
    requireSound(value >= 0 && value <= most);
    return value;
}

// Takes memory as the data comes, not as the dictionary promises it.
Vector<uint8_t> readUpTo(OvoObj stream, size_t limit) {
    constexpr size_t kFirstHelping = 0x10000;
    const OwnedStream data(OvoStreamOpenStm(stream, OvoOpenFiltered));
    Vector<uint8_t> bytes;
    size_t count = 0;
    // Goes on only while the last read filled the buffer; a shorter read is taken as the end. For
    // a limit of 200000 the buffer grows from 65536 to 131072 to 200000 bytes, and data beyond the
    // limit is left unread.
    while (count == bytes.size() && count < limit) {
        bytes.resize(std::min(limit, std::max(2 * count, kFirstHelping)));
        count += data->read(bytes.data() + count, bytes.size() - count);
    }
    bytes.resize(count);
    return bytes;
}

}  // namespace

PDThumbImage::PDThumbImage(OvoObj stream) {
    const OvoObj dict = OvoStreamDict(stream);
    // The limit is that of the 16-bit bounds, so the conversion loses nothing.
    bitmap_.bounds.yMax = int16_t(integerUpTo(OvoDictGet(dict, "Height"_atom), INT16_MAX));
    bitmap_.bounds.right = int16_t(integerUpTo(OvoDictGet(dict, "Width"_atom), INT16_MAX));
    const int32_t bits = OvoIntegerValue(OvoDictGet(dict, "BitsPerComponent"_atom));
    requireSound(bits == 1 || bits == 2 || bits == 4 || bits == 8);
    readColorSpace(OvoDictGet(dict, "ColorSpace"_atom), bits);
    readSamples(stream);
}

void PDThumbImage::readColorSpace(OvoObj space, int32_t bitsPerComponent) {
    enum IndexedElement : int32_t { kFamily, kBase, kHighestIndex, kLookup, kIndexedLength };

    // A space may come wrapped in an array of its own, as a name alone in brackets. Unwrapping it
    // first means that an array still found below has to be an indexed space.
    if (isArray(space) && OvoArrayLength(space) == 1) space = OvoArrayGet(space, 0);
    const bool indexed = isArray(space);
    if (indexed)
        requireSound(OvoArrayLength(space) == kIndexedLength && isName(OvoArrayGet(space, kFamily), "Indexed"_atom));

    const KSAtom base = OvoNameValue(indexed ? OvoArrayGet(space, kBase) : space);
    requireSound(base == "DeviceGray"_atom || base == "DeviceRGB"_atom);
    const int32_t components = base == "DeviceRGB"_atom ? kRgb : 1;
    bitmap_.colorKind = components == kRgb ? kGFRGB : kGFGray;
    // An indexed sample is one number whatever its base: 4 bits stay 4, while plain RGB at 8 bits
    // takes 24.
    bitmap_.bitsPerPixel = uint16_t(indexed ? bitsPerComponent : bitsPerComponent * components);
    if (!indexed) return;
    // The file gives the highest index, not the count, so 255 means 256 entries.
    readPalette(OvoArrayGet(space, kLookup), integerUpTo(OvoArrayGet(space, kHighestIndex), kMaxHighestIndex) + 1,
                components);
}

void PDThumbImage::readPalette(OvoObj stream, int32_t entries, int32_t components) {
    const size_t size = size_t(entries) * size_t(components);
    const Vector<uint8_t> table = readUpTo(stream, size);
    requireSound(table.size() == size);
    // Two RGB entries of six bytes become eight: 0 r g b 0 r g b. Gray entries are copied as they
    // are.
    for (size_t index = 0; index < size; ++index) {
        // Each RGB entry starts with an unused byte.
        if (components == kRgb && index % kRgb == 0) palette_.push_back(0);
        palette_.push_back(table[index]);
    }
    bitmap_.lookupCount = uint32_t(entries);
    // Taken only after the last push_back, since growth moves the data.
    bitmap_.lookup = palette_.data();
}

// Some producers pad the rows, and only the amount of data tells.
void PDThumbImage::readSamples(OvoObj stream) {
    const size_t height = size_t(bitmap_.bounds.yMax);
    // Ten pixels of 1 bit take 2 bytes packed and 4 padded. Over three rows that makes 6 bytes or
    // 12, and the length read decides between them.
    const size_t packedRow = divideRoundingUp<size_t>(size_t(bitmap_.bounds.right) * bitmap_.bitsPerPixel, 8);
    const size_t paddedRow = roundUp(packedRow, kRowAlignment);
    // At 24 bits this admits a width of 21844, whose row is 65532 bytes; one pixel more pads to
    // 65536 and raises.
    requireSound(paddedRow <= UINT16_MAX);

    samples_ = readUpTo(stream, height * paddedRow);
    const bool packed = samples_.size() == height * packedRow;
    requireSound(packed || samples_.size() == height * paddedRow);
    bitmap_.rowBytes = int32_t(packed ? packedRow : paddedRow);
    bitmap_.bits = samples_.data();
}

}  // namespace vern::document
