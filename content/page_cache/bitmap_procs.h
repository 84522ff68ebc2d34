// The page cache knows bitmaps only through the procedures that it was started with.
#pragma once

#include <vern/content/page_cache.h>

namespace vern::content {

struct HostBitmap {
    GFBitmapDesc& descriptor() const { return *device->bitmap; }

    GFDevice* device = nullptr;
    void* extra = nullptr;
};

// Rows are padded to 32 bits.
constexpr int32_t paddedRowBytes(int32_t width, int32_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// None of the methods raises: an error counts as a refusal.
struct BitmapProcs {
    void* allocate(size_t size) const;
    void free(void* block) const;

    void announce(bool begin, uint16_t phase) const;
    bool lock(HostBitmap bitmap) const;
    void unlock(HostBitmap bitmap) const;
    void dispose(GFPort port, HostBitmap bitmap, const PDMemProcs& heap) const;

    PDMemProcs memory{};
    PDPageCacheStatusProc status = nullptr;
    PDPageCacheDrawPageProc drawPage = nullptr;
    PDPageCacheNewBitmapProc newBitmap = nullptr;
    PDPageCacheFreeBitmapProc freeBitmap = nullptr;
    PDPageCacheLockBitmapProc lockBitmap = nullptr;
    PDPageCacheUnlockBitmapProc unlockBitmap = nullptr;
    void* clientData = nullptr;
};

// A new bitmap, and a port to draw on it.
class Canvas {
public:
    // The bitmap's memory comes from `source`, and goes back to `heap`. Raises what the host's procedure does.
    Canvas(const BitmapProcs& procs, void* device, int32_t width, int32_t height, const PDMemProcs& source,
           const PDMemProcs& heap);
    ~Canvas();
    Canvas(const Canvas&) = delete;

    GFPort port = nullptr;  // null if the procedure made nothing
    HostBitmap bitmap;      // whoever keeps it leaves this empty

private:
    const BitmapProcs& procs_;
    const PDMemProcs& heap_;
};

}  // namespace vern::content
