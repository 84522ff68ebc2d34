/*
 * All but one of the calls to the host's procedures are wrapped in caught, so that an error there
 * ends as a null block, a refused lock or nothing at all. The exception is the constructor of
 * Canvas, which lets the error through to whoever wanted the bitmap.
 */
#include "content/page_cache/bitmap_procs.h"

#include "support/error.h"

namespace vern::content {
namespace {

void callQuietly(auto* proc, auto... arguments) {
    if (proc) caught([&] { callHost(proc, arguments...); });
}

}  // namespace

void* BitmapProcs::allocate(size_t size) const {
    void* block = nullptr;
    caught([&] { block = callHost(memory.alloc, size, memory.clientData); });
    return block;
}

void BitmapProcs::free(void* block) const { callQuietly(memory.free, block, memory.clientData); }

void BitmapProcs::announce(bool begin, uint16_t phase) const { callQuietly(status, begin, phase); }

bool BitmapProcs::lock(HostBitmap bitmap) const {
    // Without a lock procedure a bitmap counts as locked; with one, it counts as refused if the
    // call raises.
    bool locked = !lockBitmap;
    if (lockBitmap) caught([&] { locked = callHost(lockBitmap, clientData, bitmap.device, bitmap.extra); });
    return locked;
}

void BitmapProcs::unlock(HostBitmap bitmap) const {
    callQuietly(unlockBitmap, clientData, bitmap.device, bitmap.extra);
}

void BitmapProcs::dispose(GFPort port, HostBitmap bitmap, const PDMemProcs& heap) const {
    callQuietly(freeBitmap, clientData, port, bitmap.device, bitmap.extra, nullptr, nullptr, &heap);
}

Canvas::Canvas(const BitmapProcs& procs, void* device, int32_t width, int32_t height, const PDMemProcs& source,
               const PDMemProcs& heap)
    : procs_(procs), heap_(heap) {
    requireArgument(procs.newBitmap != nullptr);
    port = callHost(procs.newBitmap, procs.clientData, device, width, height, &bitmap.device, &bitmap.extra, &source);
}

Canvas::~Canvas() {
    // Once the bitmap has been moved out, its device is null here, and the port alone is handed
    // back.
    if (port) procs_.dispose(port, bitmap, heap_);
}

}  // namespace vern::content
