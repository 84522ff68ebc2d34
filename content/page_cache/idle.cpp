// What the page cache does in the host's idle time: choose a page, and draw it into a bitmap.
#include <vern/support/strings.h>

#include "content/page_cache/page_cache.h"
#include "content/page_content.h"
#include "document/page.h"

using namespace vern;
using namespace vern::content;
using document::PageFlag;

namespace {

// Makes room within the budget. The block itself is not counted until an entry keeps the bitmap.
void* PDPageCacheBitmapAlloc(size_t size, void*) {
    const int32_t budget = pageCache.settings.maxBytes;
    while (budget >= 0 && std::cmp_greater(size, budget - pageCache.entries.usedBytes()))
        if (!pageCache.evictOne()) return nullptr;
    return pageCache.procs.allocate(size);
}

void PDPageCacheBitmapFree(void* block, void*) { pageCache.procs.free(block); }

constexpr PDMemProcs kBudgetedMemory{PDPageCacheBitmapAlloc, PDPageCacheBitmapFree, nullptr};

// Tells the host what the cache is doing, for the length of a scope.
class Phase {
public:
    explicit Phase(uint16_t kind) : kind_(kind) { pageCache.procs.announce(true, kind); }
    ~Phase() { pageCache.procs.announce(false, kind_); }
    Phase(const Phase&) = delete;

private:
    uint16_t kind_;
};

// One attempt at one page.
class Preparation {
public:
    Preparation(PageView view, PDCancelProc cancelProc, void* cancelData)
        : view_(view), cancelProc_(cancelProc), cancelData_(cancelData) {}

    // Answers whether it was cancelled.
    bool run() {
        const KSErrorCode error = caught([&] {
            load();
            if (wantsBitmap()) render();
        });
        if (page_ && Error{error}.system() == ErrorSystem::Content) page_->doc.errors.add(error);
        page_.reset();

        // With nothing left to give up, the next attempt would fare no better.
        const bool isHopeless = pageCache.entries.isEmpty() || pageCache.mustKeepLastEntry();
        if (!gotMemory_ && wantsBitmap() && isHopeless) pageCache.current.doc = nullptr;
        return cancelled_;
    }

private:
    static bool wantsBitmap() { return pageCache.settings.device && !pageCache.settings.displayListOnly; }

    static KSBool PDPageCacheCancelProc(void* data) {
        return entry([&] {
            Preparation& self = *static_cast<Preparation*>(data);
            const bool cancel = self.cancelProc_ && callHost(self.cancelProc_, self.cancelData_);
            self.cancelled_ |= cancel;
            return cancel;
        });
    }

    void load() {
        const Phase loading(kPDPageCacheLoading);
        page_ = document::holdPage(view_.doc, view_.number);
        start_ = KSTicks();
    }

    int32_t pixels(int16_t points) const { return fixedRound(fixedMul(intToFixed(points), view_.scale)); }

    void render() {
        const Phase drawing(kPDPageCacheDrawing);
        Canvas canvas(pageCache.procs, pageCache.settings.device, pixels(page_->width), pixels(page_->height),
                      kBudgetedMemory, pageCache.procs.memory);
        PDPageCacheEntry* entry = pageCache.entries.add(view_);
        gotMemory_ = canvas.port || entry;
        require(entry != nullptr, GeneralError::Exhausted);

        // Should the page be flushed while it is being drawn, the entry goes with the pin.
        const EntryList::Pin pin(pageCache.entries, *entry);
        ScopeExit withdraw([&] { pageCache.entries.drop(*entry); });
        if (!canvas.port || !draw(canvas) || cancelled_) return;
        withdraw.dismiss();
        pageCache.entries.touch(*entry);

        const auto ticks = int32_t(KSTicks() - start_);
        if (deservesBitmap(ticks)) keep(*entry, std::exchange(canvas.bitmap, {}), ticks);
    }

    // Answers whether the picture is complete.
    bool draw(const Canvas& canvas) {
        const ScopedValue drawingPage(PDPCacheDrawingPage, page_.get());
        const FixedMatrix matrix = pageToBitmap(*page_, view_.scale);
        GFConcat(canvas.port, &matrix);
        return GFGetPortError(canvas.port) == 0 &&
               callHost(pageCache.procs.drawPage, pageCache.procs.clientData, page_.get(), canvas.port,
                        canvas.bitmap.device, canvas.bitmap.extra, view_.scale, PDPageCacheCancelProc, this) &&
               GFGetPortError(canvas.port) == 0;
    }

    bool deservesBitmap(int32_t ticks) const {
        const bool isSlow = !pageCache.preparingNext || ticks >= pageCache.settings.slowTicks;
        return isSlow && !page_->has(PageFlag::Broken) && !page_->has(PageFlag::NoContents);
    }

    void keep(PDPageCacheEntry& entry, HostBitmap bitmap, int32_t ticks) const {
        const int64_t rowBytes = paddedRowBytes(pixels(page_->width), bitmap.descriptor().bitsPerPixel);
        pageCache.entries.give(entry, bitmap, rowBytes * pixels(page_->height));
        entry.renderTicks = ticks;
        pageCache.procs.unlock(bitmap);
    }

    const PageView view_;
    const PDCancelProc cancelProc_;
    void* const cancelData_;
    document::HeldPage page_;
    uint32_t start_ = 0;
    bool gotMemory_ = false;
    bool cancelled_ = false;
};

bool isReady() {
    const PageCache::Settings& settings = pageCache.settings;
    return settings.maxBytes != 0 && settings.device && !settings.off && pageCache.procs.drawPage &&
           pageCache.current.exists() && !pageCache.busy;
}

// The current page if it is slow and lacks a bitmap; else the next, if nothing is known of that; else null.
const PageView* choosePage() {
    EntryList& entries = pageCache.entries;
    const PageView current = pageCache.current;
    const bool isSlow = pageCache.currentTicks >= pageCache.settings.slowTicks;

    PDPageCacheEntry* known = entries.find(current.doc, current.number);
    if (isSlow && known && known->isPlaceholder() && !pageCache.settings.displayListOnly)
        entries.drop(*std::exchange(known, nullptr));
    if (isSlow && !known) return &pageCache.current;
    if (!known && !entries.add(current)) return nullptr;

    const PageView& next = pageCache.next;
    return next.exists() && !entries.find(next.doc, next.number) ? &next : nullptr;
}

}  // namespace

KSBool PDPageCacheDoSomething(PDCancelProc cancelProc, void* cancelData) {
    if (!isReady()) return false;
    const ScopedValue busy(pageCache.busy, true);
    const PageView* view = choosePage();
    if (!view || view->scale > pageCache.settings.maxScale) return false;

    const ScopedValue preparingNext(pageCache.preparingNext, view == &pageCache.next);
    return Preparation(*view, cancelProc, cancelData).run();
}
