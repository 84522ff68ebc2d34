/*
 * Draws an image on the port band by band. The constructor works out once what holds for all
 * bands: the description of the samples, the drawing mode and how far the image can be reduced.
 * draw then sets the colour or the colour space and puts the band, reduced if that pays and memory
 * allows, or else as it is. The description points into the painter's own arrays, so these must
 * stay in place while it is used.
 */
#include "content/images/band_painter.h"

#include <algorithm>

#include "content/images/reduction.h"
#include "content/machine.h"
#include "content/operators/color.h"

namespace vern::content {
namespace {

using namespace graphics;

uint16_t colorKindOf(KSAtom family) {
    switch (family) {
    case "DeviceRGB"_atom:
    case "CalRGB"_atom: return kGFRGB;
    case "DeviceCMYK"_atom: return kGFCMYK;
    case "Lab"_atom: return kGFLab;
    default: return kGFGray;
    }
}

// The number of the first column or row. The port counts in 16 signed bits, so a very long side starts below zero.
int32_t originFor(int32_t count) { return count > INT16_MAX ? INT16_MIN : 0; }

}  // namespace

BandPainter::BandPainter(const Machine& machine, const PDImageRec& image)
    : image_(image),
      description_{.rowBytes = image.rowBytes,
                   .colorKind = colorKindOf(image.colorSpace),
                   .bitsPerPixel = uint16_t(image.bitsPerComponent * image.samplesPerPixel)},
      decode_(effectiveDecode(image)) {
    // An image without a Decode array can need one all the same: for a Separation the effective
    // default runs from 1 to 0.
    if (image.hasDecode || !PDImageDecodeIsDefault(image)) description_.decode = decode_.data();
    if (image.isIndexed()) describeLookup();

    // A mask is tested first, so it is never drawn as calibrated.
    if (image.imageMask)
        mode_ = GFImageMode::Mask;
    else if (image.calibration && machine.environment.calibratedColor)
        mode_ = GFImageMode::Calibrated;

    FixedMatrix userToDevice;
    // With any other kind of matrix the factor stays 1 and the bands go out in full.
    if (GFGetDeviceMatrix(machine.port(), &userToDevice, nullptr) == GFMatrixForm::Fixed)
        reduction_ = PDImageGetReduction(image, userToDevice);
}

void BandPainter::describeLookup() {
    description_.lookupCount = image_.hival + 1U;
    if (image_.spaceComponents == 3) {
        // The port wants these in four bytes an entry, the first unused.
        for (size_t entry = 0; entry <= image_.hival; ++entry) {
            // Three bytes become four: entry 1 is read from bytes 3 to 5 and written to bytes 5 to
            // 7, with byte 4 set to 0.
            lookup_[4 * entry] = 0;
            std::copy_n(&image_.lookup[3 * entry], 3, &lookup_[4 * entry + 1]);
        }
        description_.lookup = lookup_.data();
    } else if (image_.colorSpace != "Indexed"_atom) {
        description_.lookup = effectiveLookup(image_, lookup_).data();
    }
}

void BandPainter::draw(Machine& machine, const Band& band) {
    prepareColor(machine);
    // If there is no memory for the reduced rows, the band is still drawn, at full size.
    if (reduction_ == 1 || !PDImageDrawReduced(machine.port(), band)) put(machine.port(), description_, band, 1);
}

void BandPainter::prepareColor(Machine& machine) const {
    if (mode_ == GFImageMode::Mask) PDContentSetFillColor(machine);
    if (mode_ != GFImageMode::Calibrated) return;
    setPortSpace(machine.port(), image_.colorSpace, *image_.calibration);
    // The port now has the image's space. Clearing the record keeps later painting from taking the
    // earlier space as still set.
    machine.state().portSpace = objects::kNull;
}

// False for lack of memory.
bool BandPainter::PDImageDrawReduced(GFPort port, const Band& band) {
    const size_t rowBytes = reducedRowBytes(image_, reduction_);
    const int32_t rowCount = cellCount(band.rowCount, reduction_);
    // The buffer is a member, so its storage can serve the next band too.
    if (caught([&] { reduced_.resize(rowBytes * size_t(rowCount)); }) != 0) return false;

    PDImageReduce(image_, band, reduction_, reduced_.data());
    // The reduced rows get a description of their own, 8-bit gray without Decode or lookup. The
    // division drops any remainder, so bands have to start at a multiple of the factor: row 64 at
    // factor 4 becomes row 16.
    put(port, {.rowBytes = int32_t(rowBytes), .colorKind = kGFGray, .bitsPerPixel = 8},
        {reduced_.data(), band.firstRow / reduction_, rowCount}, reduction_);
    return true;
}

// Each pixel of `band` stands for `factor` samples each way. Row 0 lies at the top of the unit square.
void BandPainter::put(GFPort port, GFImageDesc description, const Band& band, int32_t factor) const {
    const int32_t columns = cellCount(image_.width, factor);
    const int32_t left = originFor(columns), top = originFor(cellCount(image_.height, factor));
    // With 40000 columns, left is -32768 and right is 7232, which both fit in 16 bits; counting
    // from 0 would not.
    description.bounds = {int16_t(left), int16_t(top + band.firstRow), int16_t(left + columns),
                          int16_t(top + band.firstRow + band.rowCount)};
    description.bits = const_cast<uint8_t*>(band.samples);

    const double across = double(factor) / image_.width, down = -double(factor) / image_.height;
    // The offsets undo the origin, so column `left` falls at x = 0 and row `top` at y = 1. In an
    // image 200 rows high, at factor 1, row 50 falls at y = 0.75.
    GFDrawImage(port, description, {float(across), 0, 0, float(down), float(-left * across), float(1 - top * down)},
                mode_);
}

}  // namespace vern::content
