// Bitmaps, device contexts and windows. All of them are off-screen; GDI and ports draw on the same pixels.
#pragma once

#include <cstdlib>
#include <memory>

#include <vern/surface.h>

#include "platform/gdi/pixmap.h"
#include "platform/gdi/printer.h"

namespace vern::gdi {

// Device coordinates have 16 bits.
constexpr int kMaxSurfaceSide = 32767;

// Colour pixels and the memory they are in. Rows are not padded.
class Bitmap {
public:
    // Makes it white at the new size. False, with nothing changed, for a bad size or without memory.
    bool resize(int width, int height);

    const Pixmap& pixels() const { return pixels_; }

private:
    struct Free {
        void operator()(uint8_t* block) const { std::free(block); }
    };

    std::unique_ptr<uint8_t[], Free> memory_;
    size_t capacity_ = 0;
    Pixmap pixels_;
};

}  // namespace vern::gdi

// A device context. One that is default-made is a memory context: it draws on whatever is put into `target`.
struct VernDCRec {
    vern::gdi::Pixmap target;
    vern::gdi::Bitmap ownPixels;                  // what `target` shows, for a window's context or one that a host made
    std::unique_ptr<vern::gdi::Printer> printer;  // only a printer's context has one; it has no pixels
};

struct VernWindowRec {
    VernDCRec dc;
};
