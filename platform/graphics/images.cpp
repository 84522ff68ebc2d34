// Images on a port.
#include "platform/graphics/port.h"

namespace vern::graphics {
namespace {

int32_t drawImage(GFPort port, const GFImageDesc& image, const Matrix& toUser, GFImageMode mode) {
    if (!SampleDecoder::accepts(image, mode)) return 0;
    return port->attempt([&] {
        const State& state = port->state;
        const bool calibrated = mode == GFImageMode::Calibrated;
        // A mask is painted in the current colour and has none of its own to convert, so the
        // monitor is not asked for.
        const bool useMonitor = mode != GFImageMode::Mask && needsMonitor(image.colorKind, calibrated, state.space);
        // Made for the first image and kept by the port, so it outlives the call.
        if (!port->imagePainter) port->imagePainter = std::make_unique<ImagePainter>();
        // The order matters: the image is first placed in user space, then state.matrix takes it
        // to the device.
        port->imagePainter->draw({port->target(), state.clip, state.color}, image, toUser.then(state.matrix), mode,
                                 calibrated ? state.space : CalibratedSpace{}, useMonitor ? &port->monitor() : nullptr);
    });
}

}  // namespace

int32_t GFDrawImage(GFPort port, const GFImageDesc& image, const FloatMatrix& matrix, GFImageMode mode) {
    return drawImage(port, image, toMatrix(matrix), mode);
}

int32_t GFDrawImage(GFPort port, const GFBitmapDesc& bitmap, const FixedMatrix& matrix) {
    // Bitmaps do not come in bands: one that happens to adjoin the last is another picture.
    port->endImage();
    // By now the earlier image has ended, even if this bitmap is refused.
    return drawImage(port, bitmap, toMatrix(matrix), GFImageMode::Plain);
}

}  // namespace vern::graphics
