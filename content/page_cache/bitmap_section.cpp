// Bitmap sections: pictures of a page that the host keeps for itself, made with the page cache's procedures.
#include <vern/content/pieces.h>

#include "content/draw_device.h"
#include "content/page_cache/page_cache.h"
#include "support/files/errors.h"

using namespace vern;
using namespace vern::content;

struct PDBitmapSectionRec {
    // The device is left without pixels, so that these outlive it.
    void takeFrom(GFDevice& device) {
        // Canvas disposes of the device later. With its bitmap null, the procedure that frees it
        // finds neither descriptor nor pixels there to release.
        descriptor.reset(std::exchange(device.bitmap, nullptr));
        bits.reset(descriptor->bits);
    }

    Block<GFBitmapDesc> descriptor;
    Block<void> bits;
};

PDBitmapSection PDBitmapSectionCreateFromContent(PDContent content, int32_t xobjectLimit, const FixedMatrix* matrix,
                                                 const Rect16* bounds, const FixedRect* updateRect, Fixed scale,
                                                 KSBool noRaise, KSErrorCode* error, PDCancelProc cancelProc,
                                                 void* cancelData) {
    return entry([&]() -> PDBitmapSection {
        // Empty bounds pass. With left 10, right 110, yMin 20 and yMax 70 the canvas is 100 by 50.
        requireArgument(matrix && bounds && bounds->left <= bounds->right && bounds->yMin <= bounds->yMax);
        const Canvas canvas(pageCache.procs, pageCache.settings.device, bounds->right - bounds->left,
                            bounds->yMax - bounds->yMin, kEngineMemory, kEngineMemory);
        require(canvas.port != nullptr, GeneralError::Exhausted);
        Owned<PDBitmapSectionRec> section = make<PDBitmapSectionRec>();

        const GFBitmapDesc& pixels = canvas.bitmap.descriptor();
        GFSetMemDeviceBounds(canvas.bitmap.device, bounds, pixels.bits, pixels.rowBytes);
        GFConcat(canvas.port, matrix);

        bool finished = false;
        const KSErrorCode failure = caught([&] {
            const BitmapDrawing drawing(canvas.port);
            finished =
                PDContentDrawForXObject(content, xobjectLimit, canvas.port, drawing.textServer(), scale,
                                        kPDDrawEraseFirst | kPDDrawStopWhenBusy, 0, updateRect, cancelProc, cancelData);
            // The port keeps its error to itself, so a drawing that ran to its end can still have
            // failed.
            require(GFGetPortError(canvas.port) == 0, GraphicsError::PortFailed);
        });
        // With noRaise a section is returned even if the drawing stopped early, holding whatever
        // was drawn. Otherwise a failure raises, and an unfinished drawing gives null.
        if (noRaise) {
            if (error) *error = finished ? failure : codeOf(FileError::Busy);
        } else {
            raiseIfError(failure);
            if (!finished) return nullptr;
        }
        // This comes last, so that any earlier return or raise leaves the pixels to the canvas,
        // which disposes of them.
        section->takeFrom(*canvas.bitmap.device);
        return section.release();
    });
}

void PDBitmapSectionDrawToPort(PDBitmapSection section, GFPort port, Fixed x, Fixed y) {
    // In user space the port's own matrix stays in force, so x and y are scaled and moved by it.
    if (section && port) copyBitmap(port, *section->descriptor, {x, y}, BitmapSpace::User);
}

// The unnamed owner ends with the statement and takes the section along.
void PDBitmapSectionDestroy(PDBitmapSection section) { Owned<PDBitmapSectionRec>{section}; }
