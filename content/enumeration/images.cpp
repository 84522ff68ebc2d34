// What a monitor can ask about an image. An inline image has been read; an XObject is described from its dictionary.
#include <algorithm>

#include "content/enumeration/handles.h"
#include "content/images/dictionary.h"
#include "content/images/image.h"
#include "content/operators/color.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::content;
using namespace vern::objects;

namespace {

// Taken from the array in the host's structure, so the limit follows its size.
constexpr int32_t kMaxDecodeValues = std::extent_v<decltype(PDImageAttrs::decode)>;

// [/Indexed base hival table]
enum : int32_t { kIndexedBase = 1, kIndexedHival = 2, kIndexedTable = 3 };

const PDImageRec& imageOf(PDInlineImage image) { return *tagged(image, Tag::InlineImage).element.xobject().image; }

OvoObj colorSpaceOf(PDImage image) { return OvoDictGet(tagged(image, Tag::XObject).stream, "ColorSpace"_atom); }

// A mask has no colour space, and counts as gray.
KSAtom baseFamilyOf(OvoObj space) {
    // An indexed space is described by the family of its base: [/Indexed /DeviceRGB 255 table]
    // gives DeviceRGB, and isIndexed tells it from a plain one.
    return isNull(space) ? "DeviceGray"_atom
                         : familyName(isIndexedSpace(space) ? OvoArrayGet(space, kIndexedBase) : space);
}

// The highest valid index, so a table has one entry more than this.
int32_t hivalOf(OvoObj space) { return OvoIntegerValue(OvoArrayGet(space, kIndexedHival)); }

int componentsOf(KSAtom family) { return PDColorSpaceNumComps(PDColorSpaceFromAbbrev(family)); }

// 0 for a depth or a size that no image has.
uint32_t dataLengthOf(const PDImageAttrs& image) {
    const int32_t bits = image.bitsPerComponent;
    if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || image.width <= 0 || image.height <= 0) return 0;
    const uint64_t samples = uint64_t(image.width) * (image.isIndexed ? 1 : componentsOf(image.colorSpaceName));
    // Each row is padded to whole bytes: 3 RGB pixels at 4 bits take 36 bits, hence 5 bytes, and
    // 10 such rows take 50. An indexed pixel counts as one sample, whatever its base.
    const uint64_t length = divideRoundingUp<uint64_t>(samples * bits, 8) * image.height;
    return length <= UINT32_MAX ? uint32_t(length) : 0;
}

PDImageAttrs describe(OvoObj stream, OvoObj space) {
    const OvoObj decode = OvoDictGet(stream, "Decode"_atom);
    PDImageAttrs image{.width = OvoIntegerValue(OvoDictGet(stream, "Width"_atom)),
                       .height = OvoIntegerValue(OvoDictGet(stream, "Height"_atom)),
                       .bitsPerComponent = getInteger(stream, "BitsPerComponent"_atom, 1),
                       .imageMask = getBoolean(stream, "ImageMask"_atom, false),
                       .interpolate = getBoolean(stream, "Interpolate"_atom, false),
                       .hasDecode = isArray(decode),
                       .colorSpaceName = baseFamilyOf(space),
                       .isIndexed = isIndexedSpace(space),
                       .hival = isIndexedSpace(space) ? hivalOf(space) : 0,
                       .colorSpace = space};
    // Without an array the values stay zero, and hasDecode tells the host not to use them.
    if (image.hasDecode) OvoArrayToFixedVec(decode, image.decode, kMaxDecodeValues);
    // Comes last because it is worked out from the fields filled in above.
    image.dataLength = dataLengthOf(image);
    return image;
}

// Answers the number of bytes.
int64_t copyOut(Bytes bytes, uint8_t* buffer, int64_t room) {
    // Checked before copying, so a buffer that is too small stays untouched. The comparison is
    // signed, so a negative room is refused even for an empty table.
    requireArgument(std::ssize(bytes) <= room);
    return std::ranges::copy(bytes, buffer).out - buffer;
}

}  // namespace

void PDInlineImageGetAttrs(PDInlineImage handle, PDImageAttrs* attrs, uint32_t size) {
    entry([&] {
        requireArgument(size >= sizeof *attrs);
        const PDImageRec& image = imageOf(handle);
        *attrs = {.width = image.width,
                  .height = image.height,
                  .bitsPerComponent = image.bitsPerComponent,
                  .imageMask = image.imageMask,
                  .interpolate = image.interpolate,
                  .hasDecode = image.hasDecode,
                  .colorSpaceName = image.colorSpace,
                  .isIndexed = image.isIndexed(),
                  .hival = image.hival,
                  .colorSpace = kNull,
                  .dataLength = image.dataLength};
        if (image.hasDecode) std::ranges::copy(image.decode, attrs->decode);
    });
}

void PDInlineImageGetData(PDInlineImage handle, uint8_t* buffer, uint32_t size) {
    entry([&] {
        const PDImageRec& image = imageOf(handle);
        requireArgument(buffer != nullptr && image.dataLength <= size);
        // The content can end before its image does. Without this test the copy would read past
        // the bytes that arrived.
        require(image.data.size() >= image.dataLength, GeneralError::Exhausted);
        std::copy_n(image.data.begin(), image.dataLength, buffer);
    });
}

void PDInlineImageColorSpaceGetIndexLookup(PDInlineImage handle, uint8_t* buffer, int32_t size) {
    entry([&] {
        const PDImageRec& image = imageOf(handle);
        requireArgument(image.isIndexed());
        copyOut(image.lookup, buffer, size);
    });
}

void PDImageGetAttrs(PDImage image, PDImageAttrs* attrs, uint32_t size) {
    entry([&] {
        requireArgument(size >= sizeof *attrs);
        // Comes first for its tag check as well: the next statement reads image->stream directly.
        const OvoObj space = colorSpaceOf(image);
        *attrs = describe(image->stream, space);
    });
}

void PDImageColorSpaceGetIndexLookup(PDImage image, uint8_t* buffer, uint32_t size) {
    entry([&] {
        const OvoObj space = colorSpaceOf(image);
        requireArgument(isIndexedSpace(space));
        // One entry for each index from 0 to hival: 255 on DeviceRGB needs 256 * 3 = 768 bytes.
        // Adding in 64 bits keeps the largest hival from wrapping, and a hival of -1 or less gives
        // no positive size and is refused below.
        const int64_t tableSize = (int64_t(hivalOf(space)) + 1) * componentsOf(baseFamilyOf(space));
        requireArgument(tableSize > 0 && tableSize <= size);

        const OvoObj table = OvoArrayGet(space, kIndexedTable);
        // A stream is asked for no more than tableSize bytes. A string is copied whole if the
        // buffer can hold it, so one of the wrong length is caught by the count afterwards.
        // Anything else counts as empty.
        const int64_t count = isStream(table)   ? OvoStreamGetData(table, buffer, saturate<int32_t>(tableSize))
                              : isString(table) ? copyOut(LockedString(table).bytes(), buffer, size)
                                                : 0;
        // The buffer may already hold part of a table when this raises.
        require(count == tableSize, ContentError::BadColorTable);
    });
}
