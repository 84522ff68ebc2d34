#pragma once

#include "content/page_cache/entry_list.h"
#include "support/geometry/geometry.h"

namespace vern::content {

struct PageCache {
    static constexpr int32_t kDefaultSlowTicks = 12;

    struct Settings {
        int32_t maxBytes = 0;  // negative for no limit
        int32_t slowTicks = kDefaultSlowTicks;
        Fixed maxScale = 2 * kFixedOne;
        void* device = nullptr;
        bool hasOrigin = false;
        FixedPoint origin{};
        KSBool off = false;
        KSBool displayListOnly = false;

        // Only kept for the host.
        int32_t disableCount = 0;
        KSBool mouseCancel = true;
        KSBool noCursorChange = true;
        KSBool delayRetry = true;
    };

    // While the next page is being prepared, the last entry is the current page's, and is worth more.
    bool mustKeepLastEntry() const { return preparingNext && entries.hasJustOne(); }
    bool evictOne() { return !mustKeepLastEntry() && entries.evictOne(); }

    Settings settings;
    BitmapProcs procs;
    EntryList entries{procs};
    bool subscribed = false;

    PageView current, next;
    int32_t currentTicks = 0;  // that the current page takes to draw
    bool busy = false;         // in PDPageCacheDoSomething
    bool preparingNext = false;
};

extern PageCache pageCache;

// From a page's space to its bitmap.
FixedMatrix pageToBitmap(const PDPageRec& page, Fixed scale);

// Draws a bitmap at its bounds, moved by `offset`, in the port's user space or else in device space. False if it
// failed.
enum class BitmapSpace { User, Device };
bool copyBitmap(GFPort port, const GFBitmapDesc& bitmap, FixedPoint offset, BitmapSpace space);

// Frees everything and brings back the first settings.
void stopPageCache();

}  // namespace vern::content
