// Sampled images, inline or XObjects: their record, and what the parser and the machine ask of the image code.
#pragma once

#include <array>

#include "content/list/display_list.h"
#include "objects/value.h"
#include "platform/graphics/graphics.h"
#include "support/atoms/atoms.h"

namespace vern::content {

class Machine;

// For each sample of a pixel, what its least and its greatest value stand for.
using DecodeArray = std::array<Fixed, 8>;

// Samples that a file lacks are taken as zeros, unless they are more than this: then the size is not to be believed.
inline constexpr size_t kMaxMissingBytes = size_t(16) << 20;

// Rows run from the top and start on a byte; samples are packed from the high bit, a pixel's components together.
struct PDImageRec {
    static constexpr uint16_t kMaxHival = 255;

    bool isIndexed() const { return !lookup.empty(); }
    bool hasStream() const { return objects::isIndirect(stream); }

    OvoObj stream{};  // null for an inline image
    KSAtom name = KSAtomNull;
    KSAtom intent = 0;

    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerComponent = 1;
    uint16_t spaceComponents = 1;
    uint16_t samplesPerPixel = 1;  // 1 when indexed
    uint16_t rowBytes = 0;
    uint32_t dataLength = 0;

    KSAtom colorSpace = "DeviceGray"_atom;     // the family; of the base when indexed
    Owned<graphics::GFCalParams> calibration;  // if that family is CalGray, CalRGB or Lab
    uint16_t hival = 0;
    Vector<uint8_t> lookup;

    bool imageMask = false;
    bool paintsNothing = false;  // its space's colours, as those of a Separation whose colourant is None
    bool interpolate = false;
    bool hasDecode = false;
    DecodeArray decode{};

    // All `dataLength` bytes; or none, when they stay in the stream or there was no room for those of an inline image.
    Vector<uint8_t> data;
};

// Both read what follows BI, up to and including EI. `list` is the one being parsed.
Shared<PDImageRec> PDOpBI(Machine& machine, KSStm content, DisplayList& list);
void PDInlineImageSkip(Machine& machine, KSStm content);

// Reads an image XObject for the list being run. Null if it is unusable, which the caller reports.
Shared<PDImageRec> PDDoImageXObject(Machine& machine, OvoObj stream, DisplayList& list);

// Draws an image on the unit square. What it cannot finish in time it leaves in `machine.pending`. The caller has
// seen to bounds, callbacks, culling and the white background.
void PDImageDraw(Machine& machine, const Shared<PDImageRec>& image);

}  // namespace vern::content
