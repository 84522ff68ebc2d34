// Starting the page cache, drawing from it and emptying it.
#include "content/page_cache/page_cache.h"

#include <algorithm>

#include <vern/support/notifications.h>

#include "document/page.h"
#include "platform/graphics/graphics.h"
#include "support/scope.h"

using namespace vern;
using namespace vern::content;

constinit PageCache content::pageCache;

namespace {

void PDPageCacheDocPagesChanged(PDDoc doc, int32_t, int32_t, int32_t, KSErrorCode, void*) { PDPageCacheFlushDoc(doc); }

void subscribe(bool on) {
    if (on == pageCache.subscribed) return;
    const auto proc = reinterpret_cast<KSProc>(PDPageCacheDocPagesChanged);
    if (on)
        KVExtensionMgrRegisterNotification(kPDDocDidChangePages, &pageCache, proc, nullptr);
    else
        KVExtensionMgrUnregisterNotification(kPDDocDidChangePages, &pageCache, proc, nullptr);
    pageCache.subscribed = on;
}

// Calls `use` with the page's bitmap locked, and gives its answer; false if there is no such bitmap.
bool withBitmap(const PageView& view, FunctionRef<bool(const GFBitmapDesc&)> use) {
    PDPageCacheEntry* entry = pageCache.entries.find(view);
    if (!entry || entry->isPlaceholder()) return false;

    const bool isFirstUse = entry->pins == 0;
    const EntryList::Pin pin(pageCache.entries, *entry);
    if (isFirstUse && !pageCache.procs.lock(entry->bitmap)) return false;
    const ScopeExit unlock([&] {
        if (isFirstUse) pageCache.procs.unlock(entry->bitmap);
    });
    return use(entry->bitmap.descriptor());
}

// The port's matrix is the bitmap's, moved by as much as the host has scrolled.
FixedPoint cornerOnDevice(const PageView& view, const FixedMatrix& pageToDevice) {
    if (pageCache.settings.hasOrigin) return FixedPoint{} - pageCache.settings.origin;
    const FixedMatrix own = pageToBitmap(*document::holdPage(view.doc, view.number), view.scale);
    return FixedPoint{pageToDevice.h, pageToDevice.v} - FixedPoint{own.h, own.v};
}

// Only a copy that was made counts: the host leaves the page to the cache when it is told so, and a port whose matrix
// the bitmap cannot be placed by would then show nothing.
bool copyPage(GFPort port, const PageView& view) {
    return withBitmap(view, [&](const GFBitmapDesc& bitmap) {
        FixedMatrix pageToDevice;
        return graphics::GFGetDeviceMatrix(port, &pageToDevice, nullptr) == graphics::GFMatrixForm::Fixed &&
               copyBitmap(port, bitmap, cornerOnDevice(view, pageToDevice), BitmapSpace::Device);
    });
}

}  // namespace

FixedMatrix content::pageToBitmap(const PDPageRec& page, Fixed scale) {
    return concat({scale, 0, 0, scale, 0, 0}, page.flippedMatrix());
}

bool content::copyBitmap(GFPort port, const GFBitmapDesc& bitmap, FixedPoint offset, BitmapSpace space) {
    GFGSave(port);
    if (space == BitmapSpace::Device) GFSetMatrix(port, &kIdentityMatrix);
    GFTranslate(port, offset.h, offset.v);
    const bool copied = graphics::GFDrawImage(port, bitmap, kIdentityMatrix) != 0;
    GFGRestore(port);
    return copied;
}

void content::stopPageCache() {
    pageCache.entries.evictAll();
    subscribe(false);
    pageCache.settings = {};
    pageCache.procs = {};
    pageCache.current = pageCache.next = {};
}

void PDPageCacheInitialize(int32_t maxBytes, const PDMemProcs* memory, PDPageCacheStatusProc status,
                           PDPageCacheDrawPageProc drawPage, PDPageCacheNewBitmapProc newBitmap,
                           PDPageCacheFreeBitmapProc freeBitmap, PDPageCacheLockBitmapProc lockBitmap,
                           PDPageCacheUnlockBitmapProc unlockBitmap, void* clientData) {
    entry([&] {
        requireArgument(memory && memory->alloc && !pageCache.busy);
        subscribe(true);
        pageCache.entries.evictAll();  // by the procedures that made them
        pageCache.procs = {*memory, status, drawPage, newBitmap, freeBitmap, lockBitmap, unlockBitmap, clientData};
        pageCache.settings.maxBytes = maxBytes;
        pageCache.settings.slowTicks = PageCache::kDefaultSlowTicks;
    });
}

// ---- Using it

void PDPageCacheNoteRenderedPage(PDDoc doc, int32_t pageNumber, Fixed scale, PDDoc nextDoc, int32_t nextPageNumber,
                                 Fixed nextScale, int32_t renderTicks) {
    if (pageNumber < 0) return;
    pageCache.current = {doc, pageNumber, scale};
    pageCache.next = {nextDoc, nextPageNumber, nextScale};

    // A page that came from the cache was quick to show, but is as slow to draw as ever.
    const PDPageCacheEntry* known = pageCache.entries.find(pageCache.current);
    pageCache.currentTicks = known ? std::max(renderTicks, known->renderTicks) : renderTicks;
    pageCache.entries.find(pageCache.next);
}

KSBool PDPageCacheDrawPage(GFPort port, PDDoc doc, int32_t pageNumber, Fixed scale) {
    if (!port || pageCache.busy || pageCache.settings.off) return false;
    bool copied = false;
    caught([&] { copied = copyPage(port, {doc, pageNumber, scale}); });
    return copied;
}

KSBool PDPageCacheIsPageCached(PDDoc doc, int32_t pageNumber, Fixed scale) {
    return withBitmap({doc, pageNumber, scale}, [](const GFBitmapDesc&) { return true; });
}

// ---- Emptying it

void PDPageCacheFlushPage(PDDoc doc, int32_t pageNumber) {
    if (PDPageCacheEntry* entry = pageCache.entries.find(doc, pageNumber)) pageCache.entries.drop(*entry);
    for (PageView* view : {&pageCache.current, &pageCache.next})
        if (view->isPage(doc, pageNumber)) *view = {};
}

void PDPageCacheFlushDoc(PDDoc doc) {
    pageCache.entries.dropDocument(doc);
    for (PageView* view : {&pageCache.current, &pageCache.next})
        if (view->doc == doc) *view = {};
}

void PDPageCacheFlushAll() {
    pageCache.entries.evictAll();
    pageCache.settings.device = nullptr;
}

KSBool PDPageCacheFreeSomeMem() { return pageCache.evictOne(); }
