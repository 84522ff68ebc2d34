// What the page cache holds. Any call to the host may come back here, so an entry lasts through one only if pinned.
#pragma once

#include "content/page_cache/bitmap_procs.h"

namespace vern::content {

// A page as a viewer shows it.
struct PageView {
    static constexpr int32_t kNoPage = -1;

    bool exists() const { return doc && number >= 0; }
    bool isPage(PDDoc otherDoc, int32_t otherNumber) const { return doc == otherDoc && number == otherNumber; }

    PDDoc doc = nullptr;
    int32_t number = kNoPage;
    Fixed scale = 0;
};

struct PDPageCacheEntry {
    // It only records that the page is fast enough to be drawn directly.
    bool isPlaceholder() const { return !bitmap.device; }

    PDPageCacheEntry* older = nullptr;
    PageView view;
    HostBitmap bitmap;
    int64_t bitmapBytes = 0;
    int32_t renderTicks = 0;
    int32_t pins = 0;
    bool dropped = false;  // while it was pinned; it goes with the last pin
};

// The entries in the order of their last use, at most one for a page. They live in the host's memory.
class EntryList {
public:
    using Entry = PDPageCacheEntry;

    class Pin {
    public:
        Pin(EntryList& list, Entry& entry) : list_(list), entry_(entry) { ++entry.pins; }
        ~Pin() {
            if (--entry_.pins == 0 && entry_.dropped) list_.drop(entry_);
        }
        Pin(const Pin&) = delete;

    private:
        EntryList& list_;
        Entry& entry_;
    };

    constexpr explicit EntryList(const BitmapProcs& procs) : procs_(procs) {}

    bool isEmpty() const { return !newest_; }
    bool hasJustOne() const { return newest_ && !newest_->older; }
    int64_t usedBytes() const { return usedBytes_; }

    // Finding an entry counts as a use of it. The second drops one that was made at another scale.
    Entry* find(PDDoc doc, int32_t number);
    Entry* find(const PageView& view);
    void touch(Entry& entry);

    // A placeholder; null without memory.
    Entry* add(const PageView& view);
    void give(Entry& entry, HostBitmap bitmap, int64_t bytes);

    void drop(Entry& entry);
    void dropDocument(PDDoc doc);
    // Drops the least recently used entry that is not pinned, and answers whether there was one.
    bool evictOne();
    void evictAll();

private:
    void unlink(Entry& entry);

    const BitmapProcs& procs_;
    Entry* newest_ = nullptr;
    int64_t usedBytes_ = 0;
};

}  // namespace vern::content
