/*
 * Keeps decoded samples in one process-wide list, ordered by last use, within a byte limit. A
 * lookup moves its entry to the back; purging starts from the front and passes over entries still
 * held outside. The caller fills a new entry, which lookups ignore until it is marked complete.
 */
#include "content/images/image_cache.h"

#include <algorithm>

#include "document/upcalls.h"

namespace vern::content {
namespace {

// Keeps the search short when a document has thousands of tiny images.
constexpr size_t kMaxEntries = 256;

constinit PDImageCache* theCache = nullptr;

}  // namespace

void PDImageCacheInit(uint32_t limit) {
    if (limit != 0 && !theCache) caught([&] { theCache = make<PDImageCache>(limit).release(); });
}

// The pointer is cleared before the cache is destroyed; entries held elsewhere live on with their
// holders.
void PDImageCacheFree() { Owned<PDImageCache>(std::exchange(theCache, nullptr)).reset(); }

PDImageCache* PDImageCache::instance() { return theCache; }

Shared<PDImageCache::Entry> PDImageCache::lookUp(const Key& key) {
    const auto place = find(key);
    if (place == entries_.end() || !(*place)->complete) return nullptr;
    std::rotate(place, place + 1, entries_.end());
    return entries_.back();
}

Shared<PDImageCache::Entry> PDImageCache::insert(const Key& key) try {
    // An incomplete entry of the same key may still be here; whoever is filling it keeps its
    // samples.
    erase(find(key));
    // Without this check the loop would empty the cache in vain.
    if (key.size > limit_) return nullptr;
    while (bytesHeld_ + key.size > limit_ || entries_.size() == kMaxEntries) {
        if (!purge(kMemReleaseSome)) return nullptr;
    }

    // All at once, because an allocation may call `purge`, which must not find the vector moving.
    if (entries_.capacity() == 0) entries_.reserve(kMaxEntries);
    Shared<Entry> entry = makeShared<Entry>();
    *entry = {key, makeUninitialized<uint8_t>(key.size)};
    entries_.push_back(entry);
    bytesHeld_ += key.size;
    return entry;
} catch (const Error&) {
    return nullptr;
}

void PDImageCache::remove(const Entry& entry) {
    // Compared by address, since a newer entry may bear the same key.
    erase(std::find_if(entries_.begin(), entries_.end(), [&](const auto& held) { return held.get() == &entry; }));
}

PDImageCache::Entries::iterator PDImageCache::find(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry->key == key; });
}

void PDImageCache::erase(Entries::iterator place) {
    // Callers pass on a failed search unchecked.
    if (place == entries_.end()) return;
    bytesHeld_ -= (*place)->key.size;
    entries_.erase(place);
}

bool PDImageCache::purge(int32_t) {
    // A count of one is the cache's own hold.
    const auto idle = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.use_count() == 1; });
    const bool found = idle != entries_.end();
    erase(idle);
    return found;
}

}  // namespace vern::content
