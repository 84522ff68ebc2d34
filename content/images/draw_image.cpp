// Drawing an image: at once from memory, in bands from its stream, or as a gray square when neither can be done.
#include "content/images/band_painter.h"
#include "content/images/dictionary.h"
#include "content/images/reduction.h"
#include "content/machine.h"
#include "content/operators/color.h"
#include "document/document.h"
#include "support/files/errors.h"
#include "support/files/files.h"

namespace vern::content {
namespace {

using namespace graphics;

// Beyond this an image is large, and the user may prefer not to wait for it.
constexpr uint32_t kLargeImageBytes = 128 << 10;

// Enough rows that joining bands costs little, and few enough to stay in the processor's cache. Bytes that are still
// arriving are shown in smaller helpings.
constexpr size_t kBandBytes = size_t(192) << 10;
constexpr size_t kProgressiveBandBytes = 4096;

void drawPlaceholder(Machine& machine) {
    PDContentSetDeviceColor(machine, {.color = grayColor(kFixedHalf)});
    const GFPort port = machine.port();
    GFNewPath(port);
    GFMoveTo(port, {0, 0});
    GFLineTo(port, {kFixedOne, 0});
    GFLineTo(port, {kFixedOne, kFixedOne});
    GFLineTo(port, {0, kFixedOne});
    GFFill(port);
}

void giveUp(Machine& machine, const PDImageRec& image, const Error& error) {
    if (error.is(FileError::Busy)) {
        machine.imageLeftOut = true;
    } else {
        tellImageError(machine, error, image.stream);
        drawPlaceholder(machine);
    }
}

PDImageSource::Options sourceOptions(const Machine& machine, const PDImageRec& image) {
    const bool isOneBit = image.bitsPerComponent * image.samplesPerPixel == 1;
    return {.document = machine.doc->serialNumber,
            .bandBytes = machine.fileIsProgressive ? kProgressiveBandBytes : kBandBytes,
            .rowMultiple = isOneBit ? kReductionRowMultiple : 1,
            .useCache = !machine.setup.forPageCache};
}

class BandedDrawing final : public PendingDrawing {
public:
    BandedDrawing(const Machine& machine, Shared<PDImageRec> image)
        : image_(std::move(image)), source_(*image_, sourceOptions(machine, *image_)), painter_(machine, *image_) {}

    bool resume(Machine& machine) override try { return PDImageDrawBands(machine); } catch (const Error& error) {
        giveUp(machine, *image_, error);
        return true;
    }

private:
    bool PDImageDrawBands(Machine& machine) {
        const RaiseIfBusyScope neverWait(machine.file, true);
        while (!machine.checkCancel(/*force=*/true)) {
            const Band band = source_.readRows();
            if (band.rowCount > 0 && !machine.isClippedAway(reachOf(machine, band))) painter_.draw(machine, band);
            if (source_.isFinished() || machine.isOutOfTime()) break;
        }
        if (source_.ranShort()) machine.tell(ContentError::ImageDataTooShort);
        return source_.isFinished();
    }

    // The band's box on the page, and a pixel more: one at the edge of the clip takes samples from beyond it.
    Rect16 reachOf(const Machine& machine, const Band& band) const {
        const auto heightOf = [&](int32_t row) { return fixedDiv(image_->height - row, image_->height); };
        const FixedRect strip{0, heightOf(band.firstRow) + 1, kFixedOne, heightOf(band.firstRow + band.rowCount)};
        const FixedRect box = transformRect(machine.state().ctm, strip);
        const Fixed pixel = fixedAbs(fixedDiv(kFixedOne, machine.setup.scale));
        return enclosingRect16({saturatingAdd(box.left, -pixel), saturatingAdd(box.top, pixel),
                                saturatingAdd(box.right, pixel), saturatingAdd(box.bottom, -pixel)});
    }

    Shared<PDImageRec> image_;
    PDImageSource source_;
    BandPainter painter_;
};

void drawFromStream(Machine& machine, const Shared<PDImageRec>& image) {
    Owned<BandedDrawing> drawing;
    try {
        drawing = make<BandedDrawing>(machine, image);
    } catch (const Error& error) {
        return giveUp(machine, *image, error);
    }
    if (!drawing->resume(machine)) machine.pending = std::move(drawing);
}

}  // namespace

void PDImageDraw(Machine& machine, const Shared<PDImageRec>& image) {
    if (image->dataLength == 0) return;
    if (image->imageMask ? machine.state().fill.paintsNothing : image->paintsNothing) return;
    const bool isUnwanted = image->dataLength > kLargeImageBytes && !PDPrefGetLargeImages();
    if (isUnwanted || (image->data.empty() && !image->hasStream()))
        drawPlaceholder(machine);
    else if (image->data.empty())
        drawFromStream(machine, image);
    else
        BandPainter(machine, *image).draw(machine, {image->data.data(), 0, image->height});
}

}  // namespace vern::content
