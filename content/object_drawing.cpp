// Drawing a form or a glyph without a page.
#include <vern/content/pieces.h>

#include "content/draw_device.h"
#include "content/driver.h"

using namespace vern;
using namespace vern::content;

// The run draws straight on the caller's port, under the scale and update rectangle it is given.
void PDOvoObjDraw(OvoObj object, GFPort port, FSTextServer textServer, Fixed scale, const FixedRect* updateRect,
                  PDCancelProc cancelProc, void* cancelData) {
    entry([&] { runObject(object, {}, drawingSetup(port, textServer, scale, 0, updateRect, cancelProc, cancelData)); });
}

void PDDrawOvoObjToWindow(OvoObj object, HWND window, HDC dc, KSBool noTextRaster, const FixedMatrix* matrix,
                          const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) {
    entry([&] {
        // The device must outlive the run, whose setup is taken from it. Completeness is asked for
        // last, so a run that throws never reaches the question.
        const DrawDevice device(window, dc, noTextRaster, matrix);
        runObject(object, {}, device.setup(updateRect, cancelProc, cancelData));
        device.requireComplete();
    });
}
