/*
 * Fills an image record from its dictionary and reports what goes wrong with images.
 * readImageDictionary hands each entry to a DictionaryReader, which writes straight into the
 * record, and an entry that answers false ends the reading. The sizes are derived and checked only
 * after the last entry, since they depend on several that may come in any order. The helpers for
 * colour space names accept both the full and the short forms.
 */
#include "content/images/dictionary.h"

#include <algorithm>
#include <bit>

#include "content/machine.h"
#include "content/operators/color.h"
#include "document/document.h"
#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/filters/jpeg/faults.h"

namespace vern::content {
namespace {

using namespace objects;

// Together with the test for a single bit in deriveSizes, this allows 1, 2, 4 and 8.
constexpr unsigned kMaxBitsPerComponent = 8;
constexpr unsigned kDeepBitsPerComponent = 16;  // written by scanners and photo tools, and not read

// Checks before it narrows. A bare cast would turn a width of 65536 into 0 and one of -1 into
// 65535.
uint16_t atMost(uint16_t limit, int64_t value) {
    require(value >= 0 && value <= limit, ContentError::BadImage);
    return uint16_t(value);
}

uint16_t sizeValue(OvoObj value) { return atMost(UINT16_MAX, OvoIntegerValue(value)); }

// A space whose numbers cannot be read is shown uncalibrated.
Owned<graphics::GFCalParams> readCalibration(KSAtom family, OvoObj space) {
    if (!isCalibrated(family) || !isArray(space)) return nullptr;
    try {
        return make<graphics::GFCalParams>(PDColorSpaceParseCal(space, family));
    } catch (const Error& error) {
        // A transient error goes on to the caller, so that a passing trouble does not make the
        // image uncalibrated.
        if (document::isTransient(error)) throw;
        return nullptr;
    }
}

class DictionaryReader {
public:
    DictionaryReader(Machine& machine, PDImageRec& image) : machine_(machine), image_(image) {}

    // Takes in one entry of the dictionary; false if it leaves the image unusable.
    bool readEntry(KSAtom key, OvoObj value) {
        // Full and short keys share a case, so if a dictionary has both, the one met later wins.
        // Unknown keys are ignored.
        switch (key) {
        case "ColorSpace"_atom:
        case "CS"_atom: return readColorSpace(withDefaults(value));
        case "Decode"_atom:
        case "D"_atom: return readDecode(value);
        case "Width"_atom:
        case "W"_atom: image_.width = sizeValue(value); break;
        case "Height"_atom:
        case "H"_atom: image_.height = sizeValue(value); break;
        case "BitsPerComponent"_atom:
        case "BPC"_atom: image_.bitsPerComponent = sizeValue(value); break;
        case "ImageMask"_atom:
        case "IM"_atom: image_.imageMask = OvoBooleanValue(value); break;
        case "Interpolate"_atom:
        case "I"_atom: image_.interpolate = OvoBooleanValue(value); break;
        case "Intent"_atom: image_.intent = OvoNameValue(value); break;
        case "Name"_atom: image_.name = OvoNameValue(value); break;
        default: break;
        }
        return true;
    }

private:
    // The resources may put a space of their own in the place of the device's.
    OvoObj withDefaults(OvoObj space) const {
        // Abbreviations are resolved first, so G finds the substitute for DeviceGray. A space
        // given as an array yields no name here and is never replaced.
        const KSAtom family = isName(space) ? PDColorSpaceFromAbbrev(OvoNameValue(space)) : KSAtomNull;
        const OvoObj substitute = family == "DeviceGray"_atom  ? machine_.resources.defaultGray
                                  : family == "DeviceRGB"_atom ? machine_.resources.defaultRGB
                                                               : kNull;
        // Only an array can take the place of a device space; a substitute of any other kind is
        // passed over.
        return isArray(substitute) ? substitute : space;
    }

    bool readColorSpace(OvoObj space) {
        // A dictionary may have both ColorSpace and CS. Without this reset, the table of an
        // Indexed space would survive a plain space read after it.
        image_.lookup.clear();
        image_.hival = 0;
        image_.paintsNothing = PDColorSpacePaintsNothing(space);
        if (!isIndexedSpace(space)) return readFamily(space);
        // The base comes first, because the size of the table depends on its components: a highest
        // index of 15 over RGB makes 16 * 3 = 48 bytes.
        if (!readFamily(OvoArrayGet(space, 1))) return false;

        image_.hival = atMost(PDImageRec::kMaxHival, OvoIntegerValue(OvoArrayGet(space, 2)));
        image_.lookup.resize((image_.hival + size_t(1)) * image_.spaceComponents);
        // A table of the wrong length is only reported, and the image is still used.
        if (readLookup(OvoArrayGet(space, 3)) != image_.lookup.size()) machine_.tell(ContentError::BadColorTable);
        return true;
    }

    bool readFamily(OvoObj space) {
        const KSAtom name = familyName(space), family = PDColorSpaceFromAbbrev(name);
        if (!PDColorSpaceIsKnown(family)) {
            machine_.tell(ContentError::UnknownColorSpace, KSAtomGetString(name));
            return false;
        }
        image_.colorSpace = family;
        image_.spaceComponents = uint16_t(PDColorSpaceNumComps(family));
        image_.calibration = readCalibration(family, space);
        return true;
    }

    // Answers how many bytes `table` has, as far as that can be told.
    size_t readLookup(OvoObj table) {
        Vector<uint8_t>& lookup = image_.lookup;
        if (isString(table)) {
            const LockedString string(table);
            std::copy_n(string.bytes().begin(), std::min(string.bytes().size(), lookup.size()), lookup.begin());
            // The full length, not the number of bytes copied, so a string of 50 bytes for a table
            // of 48 is noticed too.
            return string.bytes().size();
        }
        try {
            return isStream(table) ? size_t(OvoStreamGetData(table, lookup.data(), int32_t(lookup.size()))) : 0;
        } catch (const Error& error) {
            // Raised again under the image's own code, so that an unknown filter on the table is
            // reported like one on the image.
            raise(imageErrorCode(error));
        }
    }

    bool readDecode(OvoObj array) {
        const auto count = size_t(OvoArrayLength(array));
        // Tested before anything is written, as a longer array would run past the end of the
        // record's own.
        if (count > image_.decode.size()) {
            machine_.syntaxError(ContentError::BadDecodeArray);
            return false;
        }
        for (size_t index = 0; index < count; ++index)
            image_.decode[index] = OvoFixedValue(OvoArrayGet(array, int32_t(index)));
        image_.hasDecode = true;
        return true;
    }

    Machine& machine_;
    PDImageRec& image_;
};

void deriveSizes(PDImageRec& image) {
    const unsigned bits = image.bitsPerComponent;
    require(!image.imageMask || (bits <= 1 && image.spaceComponents <= 1), ContentError::BadImageMask);
    // Comes before the general test, which would refuse 16 bits as well but only as a bad image.
    require(bits != kDeepBitsPerComponent, ContentError::SixteenBitImage);
    require(std::has_single_bit(bits) && bits <= kMaxBitsPerComponent, ContentError::BadImage);

    // An indexed pixel is a single number, whatever its base space: over RGB it has 1 sample, not
    // 3.
    image.samplesPerPixel = image.isIndexed() ? 1 : image.spaceComponents;
    // Rows are rounded up to whole bytes: 100 pixels of 1 bit take 13. The limit also bounds the
    // width, so 8-bit RGB can have at most 21845 pixels in a row.
    image.rowBytes = atMost(UINT16_MAX, (int64_t(image.width) * bits * image.samplesPerPixel + 7) / 8);
    // Refuses a width of 0.
    require(image.rowBytes != 0, ContentError::BadImage);
    // The cast makes the product unsigned. Its greatest value, 65535 * 65535, still fits in 32
    // bits, where a signed int would overflow.
    image.dataLength = uint32_t(image.height) * image.rowBytes;
}

}  // namespace

KSAtom PDColorSpaceFromAbbrev(KSAtom name) {
    switch (name) {
    case "G"_atom: return "DeviceGray"_atom;
    case "RGB"_atom: return "DeviceRGB"_atom;
    case "CMYK"_atom:
    case "CC"_atom:
    case "CalCMYK"_atom: return "DeviceCMYK"_atom;
    case "CG"_atom: return "CalGray"_atom;
    case "CR"_atom: return "CalRGB"_atom;
    default: return name;
    }
}

// A space is either a bare name or an array that starts with one. Anything else raises BadImage.
KSAtom familyName(OvoObj space) {
    const OvoObj name = isArray(space) ? OvoArrayGet(space, 0) : space;
    require(isName(name), ContentError::BadImage);
    return OvoNameValue(name);
}

bool isIndexedSpace(OvoObj space) {
    // A bare name does not count, as only an array has room for the base, the highest index and
    // the table.
    return isArray(space) && (familyName(space) == "Indexed"_atom || familyName(space) == "I"_atom);
}

bool readImageDictionary(Machine& machine, OvoObj dict, PDImageRec& image) {
    DictionaryReader reader(machine, image);
    for (const DictPair entry : pairs(dict)) {
        // Not isNull, which would read the object behind a key that is of no interest here.
        const bool isAbsent = identityOf(entry.value) == identityOf(kNull);
        if (!isAbsent && !reader.readEntry(entry.key, entry.value)) return false;
    }
    // Not reached when an entry was refused, so after a false answer the derived sizes must not be
    // used.
    deriveSizes(image);
    return true;
}

// Only an unknown filter gets a code of the image's own; other codes pass through.
KSErrorCode imageErrorCode(const Error& error) {
    return error.is(ObjectError::UnknownFilter) ? codeOf(ContentError::UnknownImageFilter) : error.code;
}

void tellImageError(Machine& machine, const Error& error, OvoObj stream) {
    const char* lacking = nullptr;
    if (error.is(ObjectError::UnknownFilter)) {
        // Finding the name means looking at the stream again, which may fail in its turn. That
        // must not hide the first error, so the report then goes out without a name.
        const KSErrorCode failure = caught([&] {
            if (const KSAtom filter = firstFilterNotRead(stream); filter != KSAtomNull)
                lacking = KSAtomGetString(filter);
        });
        if (failure != 0) lacking = nullptr;
    } else if (error.is(ObjectError::BadJpeg)) {
        // The detail of a JPEG failure comes from currentJpegFault, not from `error`.
        lacking = describe(currentJpegFault());
    }
    machine.tell(imageErrorCode(error), lacking);
}

}  // namespace vern::content
