/*
 * Keeps a drawing open on a graphics port for as long as an object lives, and packs drawing
 * arguments into the Setup that a content pass takes. DrawDevice makes and owns its port, while
 * BitmapDrawing borrows one from its caller. Both constructors open the drawing as their last
 * step, so a failure before that leaves none to close. The destructors close it before the members
 * release the text server and any owned port.
 */
#include "content/draw_device.h"

#include "document/errors.h"

namespace vern::content {
namespace {

KSBool PDDrawDCProc(int32_t query, void*, void* result, void* dc) {
    // The dc that was registered with GFSetPortProc comes back as the last argument and is the
    // answer. Other queries are declined.
    if (query != kGFQueryDeviceContext) return false;
    *static_cast<HDC*>(result) = static_cast<HDC>(dc);
    return true;
}

}  // namespace

const PDMemProcs kEngineMemory{[](size_t size, void*) { return KSmalloc(size); },
                               [](void* block, void*) { KSfree(block); }, nullptr};

DrawDevice::DrawDevice(HWND window, HDC dc, bool noTextRaster, const FixedMatrix* matrix)
    : port_(window ? GFNewWindowPort(window, &kEngineMemory) : GFNewDCPort(dc, &kEngineMemory)) {
    require(port_ != nullptr, PageError::NoPort);
    if (window) GFSetPortProc(port_.get(), PDDrawDCProc, dc);
    if (!noTextRaster) {
        textServer_.reset(FSTextServerCreateRaster(dc));
        require(textServer_ != nullptr, GeneralError::NoMemory);
    }
    if (matrix) {
        GFConcat(port_.get(), matrix);
        // A quarter turn leaves d at 0 and puts the vertical scale in b: with d = 0 and b = -2 the
        // scale is 2.
        scale_ = fixedAbs(matrix->d != 0 ? matrix->d : matrix->b);
    }
    GFBeginDrawing(port_.get(), true);
}

DrawDevice::~DrawDevice() { GFBeginDrawing(port_.get(), false); }

Setup DrawDevice::setup(const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) const {
    return drawingSetup(port_.get(), textServer_.get(), scale_, 0, updateRect, cancelProc, cancelData);
}

void DrawDevice::requireComplete() const { require(GFGetPortError(port_.get()) == 0, GeneralError::NoMemory); }

BitmapDrawing::BitmapDrawing(GFPort port) : port_(port), textServer_(FSTextServerCreateBitmap()) {
    require(textServer_ != nullptr, GeneralError::Exhausted);
    GFBeginDrawing(port, true);
}

BitmapDrawing::~BitmapDrawing() { GFBeginDrawing(port_, false); }

Setup drawingSetup(GFPort port, FSTextServer textServer, Fixed scale, PDDrawOptions options,
                   const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) {
    requireArgument(port != nullptr);
    const bool forPageCache = options & kPDDrawForPageCache;
    // The order decides between conflicting options: drawing for the page cache overrides both
    // XObject options, and skipping XObjects overrides drawing only them.
    const UpdateMode mode = forPageCache                    ? UpdateMode::Everything
                            : options & kPDDrawSkipXObjects ? UpdateMode::SkipXObjects
                            : options & kPDDrawOnlyXObjects ? UpdateMode::OnlyXObjects
                                                            : UpdateMode::Everything;
    return {.port = port,
            .textServer = textServer,
            .scale = scale,
            .clipRect = updateRect ? enclosingRect16(*updateRect) : kWholePlane,
            .cancelProc = cancelProc,
            .cancelData = cancelData,
            .updateMode = mode,
            .eraseFirst = (options & kPDDrawEraseFirst) != 0,
            .forPageCache = forPageCache,
            .stopWhenBusy = (options & kPDDrawStopWhenBusy) != 0};
}

}  // namespace vern::content
