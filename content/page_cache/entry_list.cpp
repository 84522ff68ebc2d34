/*
 * Keeps the entries in a singly linked list, newest first: a find moves its entry to the front,
 * and eviction takes the last one without a pin. What add and give count into usedBytes_, drop
 * takes off again. A pinned entry is only marked by drop, and stays linked and counted until its
 * last Pin calls drop once more.
 */
#include "content/page_cache/entry_list.h"

#include <new>
#include <utility>

namespace vern::content {
namespace {

// What an entry counts against the budget, besides its bitmap.
constexpr int64_t kEntryBytes = 44;

}  // namespace

PDPageCacheEntry* EntryList::find(PDDoc doc, int32_t number) {
    Entry* entry = newest_;
    while (entry && !entry->view.isPage(doc, number)) entry = entry->older;
    if (entry) touch(*entry);
    return entry;
}

PDPageCacheEntry* EntryList::find(const PageView& view) {
    Entry* entry = find(view.doc, view.number);
    if (!entry || entry->view.scale == view.scale) return entry;
    drop(*entry);
    return nullptr;
}

void EntryList::touch(Entry& entry) {
    unlink(entry);
    entry.older = std::exchange(newest_, &entry);
}

void EntryList::unlink(Entry& entry) {
    // Walking the links spares the head a case of its own. The entry must be in the list.
    Entry** link = &newest_;
    while (*link != &entry) link = &(*link)->older;
    *link = entry.older;
}

PDPageCacheEntry* EntryList::add(const PageView& view) {
    void* block = procs_.allocate(sizeof(Entry));
    if (!block) return nullptr;
    usedBytes_ += kEntryBytes;
    return newest_ = new (block) Entry{.older = newest_, .view = view};
}

void EntryList::give(Entry& entry, HostBitmap bitmap, int64_t bytes) {
    entry.bitmap = bitmap;
    entry.bitmapBytes = bytes;
    usedBytes_ += bytes;
}

void EntryList::drop(Entry& entry) {
    entry.dropped = true;
    if (entry.pins > 0) return;
    // The entry leaves the list and the count before the host is called, which may come back here.
    unlink(entry);
    usedBytes_ -= kEntryBytes + entry.bitmapBytes;
    if (!entry.isPlaceholder()) procs_.dispose(nullptr, entry.bitmap, procs_.memory);
    procs_.free(&entry);
}

void EntryList::dropDocument(PDDoc doc) {
    for (Entry* entry = newest_; entry;) {
        const bool isDue = entry->view.doc == doc && !entry->dropped;
        if (isDue) drop(*entry);
        // After a drop the list may have changed, so the walk restarts. Skipping marked entries
        // keeps a pinned one from restarting it forever.
        entry = isDue ? newest_ : entry->older;
    }
}

bool EntryList::evictOne() {
    Entry* oldest = nullptr;
    for (Entry* entry = newest_; entry; entry = entry->older)
        if (entry->pins == 0) oldest = entry;
    if (oldest) drop(*oldest);
    return oldest != nullptr;
}

void EntryList::evictAll() {
    while (evictOne()) {
    }
}

}  // namespace vern::content
