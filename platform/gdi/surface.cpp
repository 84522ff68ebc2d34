/*
 * Gives contexts and windows their white RGB pixels. A Bitmap owns the memory, and VernDCResize
 * points the context's target at it; both creators of pixels go through that call. Clearing and
 * reading work on target, whatever it shows at the time.
 */
#include "platform/gdi/surface.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace vern::gdi {
namespace {

// Every byte is about to be written, and faulting them in one page at a time takes longer than drawing a page of text.
// Both requests are only advice.
uint8_t* allocatePixels(size_t size) {
    constexpr size_t kHugePage = size_t{2} << 20;
    void* block = nullptr;
    if (posix_memalign(&block, size < kHugePage ? alignof(std::max_align_t) : kHugePage, size) != 0) return nullptr;
    if (size >= kHugePage) {
        // Of 5 MiB, the first 4 are whole huge pages and get this advice. It comes before the
        // populating, which is what faults the pages in.
        madvise(block, size - size % kHugePage, MADV_HUGEPAGE);
        madvise(block, size, MADV_POPULATE_WRITE);
    }
    return static_cast<uint8_t*>(block);
}

}  // namespace

bool Bitmap::resize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;

    // The largest surface takes about 3.2 billion bytes, more than an int holds, so the product is
    // made in ptrdiff_t.
    const ptrdiff_t rowBytes = ptrdiff_t{width} * kRgbBytes;
    const size_t size = static_cast<size_t>(rowBytes * height);
    // The block grows but does not shrink. The new one is obtained before the old one goes, so a
    // failure leaves the old pixels whole.
    if (size > capacity_) {
        uint8_t* larger = allocatePixels(size);
        if (!larger) return false;
        memory_.reset(larger);
        capacity_ = size;
    }
    std::memset(memory_.get(), kWhite.red, size);
    pixels_ = {memory_.get(), rowBytes, {0, 0, width, height}};
    return true;
}

}  // namespace vern::gdi

HWND VernWindowCreate(int32_t width, int32_t height) {
    std::unique_ptr<VernWindowRec> window(new (std::nothrow) VernWindowRec);
    return window && VernDCResize(&window->dc, width, height) ? window.release() : nullptr;
}

// The context is part of the window and goes with it, so it must not be given to VernDCDestroy.
void VernWindowDestroy(HWND window) { delete window; }

HDC VernWindowGetDC(HWND window) { return window ? &window->dc : nullptr; }

HDC VernDCCreate(int32_t width, int32_t height) {
    std::unique_ptr<VernDCRec> dc(new (std::nothrow) VernDCRec);
    // VernDCResize also refuses null, which covers a failed allocation.
    return VernDCResize(dc.get(), width, height) ? dc.release() : nullptr;
}

void VernDCDestroy(HDC dc) { delete dc; }

KSBool VernDCResize(HDC dc, int32_t width, int32_t height) {
    if (!dc || dc->printer || !dc->ownPixels.resize(width, height)) return false;
    // Needed after each resize: the block may have moved, and the row length has changed with the
    // width.
    dc->target = dc->ownPixels.pixels();
    return true;
}

void VernDCClear(HDC dc, uint8_t red, uint8_t green, uint8_t blue) {
    if (dc) dc->target.fill(dc->target.bounds, {red, green, blue});
}

VernPixels VernDCGetPixels(HDC dc) {
    if (!dc || dc->target.isMono()) return {};
    const vern::gdi::Pixmap& pixels = dc->target;
    return {pixels.bits, pixels.bounds.width(), pixels.bounds.height(), static_cast<int32_t>(pixels.rowBytes)};
}
