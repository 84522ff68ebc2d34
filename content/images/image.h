// Sampled images, inline or XObjects: their record, and what the parser and the machine ask of the image code.
#pragma once

#include <array>

#include "content/list/display_list.h"
#include "support/atoms/atoms.h"

namespace vern::content {

class Machine;

// Rows run from the top and start on a byte; samples are packed from the high bit, a pixel's components together.
struct PDImageRec {
    bool isIndexed() const { return !lookup.empty(); }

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

    KSAtom colorSpace = "DeviceGray"_atom;  // the family; of the base when indexed
    OvoObj calSpace{};                      // the array, if that family is CalGray, CalRGB or Lab
    uint16_t hival = 0;
    Vector<uint8_t> lookup;

    bool imageMask = false;
    bool interpolate = false;
    bool hasDecode = false;
    std::array<Fixed, 8> decode{};

    Vector<uint8_t> data;  // empty when the samples stay in the stream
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
