// The library's own bitmap procedures for the page cache: memory devices in the format of the first screen.
#include <cstring>

#include "content/draw_device.h"
#include "content/page_cache/bitmap_procs.h"

using namespace vern;
using namespace vern::content;

namespace {

constexpr int kWhite = 0xFF;

// Depths of 1 to 8 take 8 bits, 9 to 16 take 16, 24 stays, and others take 32. A row of 5 pixels
// at 24 bits is 120 bits, which paddedRowBytes makes 16 bytes.
constexpr int32_t storedDepth(int32_t bitsPerPixel) {
    return bitsPerPixel <= 8 ? 8 : bitsPerPixel <= 16 ? 16 : bitsPerPixel == 24 ? 24 : 32;
}

void* allocateFrom(const PDMemProcs& memory, size_t size) {
    void* block = callHost(memory.alloc, size, memory.clientData);
    require(block != nullptr, GeneralError::Exhausted);
    return block;
}

GFBitmapDesc screenFormat() {
    GFDeviceEnum walk;
    require(GFBeginDeviceEnum(&walk), GeneralError::Exhausted);
    const GFDevice* screen = GFNextDevice(&walk);
    // The enumeration ends before the check, so that raising does not leave it open.
    GFEndDeviceEnum(&walk);
    require(screen != nullptr, GeneralError::Exhausted);
    return *screen->bitmap;
}

// Serves the cache and also newBitmap when that fails halfway. Only the latter passes descriptor
// and bits, since the device may not refer to them yet; otherwise they are read from the device.
void freeBitmap(void*, GFPort port, GFDevice* device, void*, GFBitmapDesc* descriptor, void* bits,
                const PDMemProcs* memory) {
    entry([&] {
        GFDisposePort(port);
        if (device) {
            // A bitmap section has taken the descriptor away.
            if (!descriptor) descriptor = device->bitmap;
            if (!bits && descriptor) bits = descriptor->bits;
            GFFinishDevice(device);
        }
        // The blocks go last, because the port and the device are still being taken down above.
        for (void* block : {static_cast<void*>(device), static_cast<void*>(descriptor), bits})
            if (block) callHost(memory->free, block, memory->clientData);
    });
}

GFPort newBitmap(void*, void*, int32_t width, int32_t height, GFDevice** result, void**, const PDMemProcs* memory) {
    return entry([&] {
        // The bounds hold 16-bit numbers, so no side may exceed 32767. A side of zero is allowed
        // and leaves the bitmap without bits.
        require(width >= 0 && width <= INT16_MAX && height >= 0 && height <= INT16_MAX, GeneralError::Exhausted);
        GFBitmapDesc format = screenFormat();
        format.bounds = {0, 0, int16_t(width), int16_t(height)};
        format.rowBytes = paddedRowBytes(width, storedDepth(format.bitsPerPixel));
        format.bits = nullptr;
        // Widened before multiplying: at 32 bits, 32767 rows of 131068 bytes are more than an
        // int32_t holds.
        const size_t size = size_t(format.rowBytes) * height;

        GFBitmapDesc* descriptor = nullptr;
        GFDevice* device = nullptr;
        // The variables are captured by reference, so a failure at any step below releases just
        // what has been allocated by then.
        ScopeExit undo([&] { freeBitmap(nullptr, nullptr, device, nullptr, descriptor, format.bits, memory); });
        // A drawing need not cover the bitmap, and what the memory held before must not show.
        if (size != 0) format.bits = std::memset(allocateFrom(*memory, size), kWhite, size);
        // Copied only now, so that the descriptor carries the pointer to the pixels.
        descriptor = new (allocateFrom(*memory, sizeof format)) GFBitmapDesc(format);
        device = new (allocateFrom(*memory, sizeof *device)) GFDevice{};

        require(GFInitMemDevice(device, "ZARVO_LowResMemDevice", descriptor), GeneralError::Exhausted);
        const GFPort port = GFNewPort(memory, device);
        require(port != nullptr, GeneralError::Exhausted);
        undo.dismiss();
        *result = device;
        return port;
    });
}

KSBool drawPage(void*, PDPage page, GFPort port, GFDevice*, void*, Fixed scale, PDCancelProc cancelProc,
                void* cancelData) {
    return entry([&] {
        const BitmapDrawing drawing(port);
        PDPageDrawContents(page, port, drawing.textServer(), scale, kPDDrawEraseFirst, nullptr, cancelProc, cancelData);
        // On false the cache withdraws the page's entry instead of keeping a partial picture.
        return !PDPageWasCancelled(page);
    });
}

}  // namespace

KSBool PDPageCacheInit(int32_t maxBytes, Fixed maxScale, int32_t slowTicks, KSBool on) {
    return entry([&] {
        // This has to come before the setters, since it puts slowTicks back to the default. No
        // lock procedures are given, so each bitmap counts as locked.
        PDPageCacheInitialize(maxBytes, &kEngineMemory, nullptr, drawPage, newBitmap, freeBitmap, nullptr, nullptr,
                              nullptr);
        PDPageCacheSetMaxScale(maxScale);
        PDPageCacheSetSlowPagesOnly(slowTicks);
        on ? PDPageCacheOn() : PDPageCacheOff();
        return true;
    });
}

// Flushing also clears the device in the settings, and without one no page is prepared in idle
// time.
void PDPageCacheCleanup() { PDPageCacheFlushAll(); }
