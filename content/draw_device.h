#pragma once

#include <vern/graphics.h>

#include "content/machine.h"

namespace vern::content {

// The engine's heap, for the graphics library.
extern const PDMemProcs kEngineMemory;

// A port with a drawing open on it, and a text server, for a window or else for a device context.
class DrawDevice {
public:
    // `matrix`, which may be null, maps the page to pixels. Raises NoPort.
    DrawDevice(HWND window, HDC dc, bool noTextRaster, const FixedMatrix* matrix);
    ~DrawDevice();

    // For a pass that draws here. `updateRect` and `cancelProc` may be null.
    Setup setup(const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData) const;
    // Raises if the port had to leave something out for lack of memory.
    void requireComplete() const;

private:
    std::unique_ptr<GFPortRec, Calls<GFDisposePort>> port_;
    std::unique_ptr<FSTextServerRec, Calls<FSTextServerDestroy>> textServer_;
    Fixed scale_ = kFixedOne;
};

// A drawing that is open on the port of a memory device, and a text server for it.
class BitmapDrawing {
public:
    explicit BitmapDrawing(GFPort port);
    ~BitmapDrawing();

    FSTextServer textServer() const { return textServer_.get(); }

private:
    GFPort port_;
    std::unique_ptr<FSTextServerRec, Calls<FSTextServerDestroy>> textServer_;
};

// The setup that the arguments of the exported drawing functions describe.
Setup drawingSetup(GFPort port, FSTextServer textServer, Fixed scale, PDDrawOptions options,
                   const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData);

}  // namespace vern::content
