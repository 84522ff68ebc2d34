#include "support/files/data_cache.h"

#include <algorithm>

#include "platform/system/temp_files.h"
#include "support/files/errors.h"

namespace vern {
namespace {

// Nothing is evicted for a run longer than this, which would flush most of what the other files have.
constexpr int32_t kMaxEvictingRun = KSFileCache::kCapacity / 2;

}  // namespace

// Exists while any cache does.
struct KSFileCache::Store {
    static inline Store* shared = nullptr;

    platform::File file = platform::openScratchFile();
    Extents filled;  // oldest first
    Extents free{Extent{0, kCapacity}};
    int32_t freeBytes = kCapacity;
    int32_t users = 0;

    void release(Extents::iterator extent) {
        extent->owner->byEnd_.erase(extent->offset + extent->length);
        extent->owner = nullptr;
        freeBytes += extent->length;
        // Extents mostly come back in the order in which they were cut, so this keeps the free list short.
        if (!free.empty() && free.back().slot + free.back().length == extent->slot) {
            free.back().length += extent->length;
            filled.erase(extent);
        } else {
            free.splice(free.end(), filled, extent);
        }
    }

    void mergeFreeExtents() {
        free.sort([](const Extent& a, const Extent& b) { return a.slot < b.slot; });
        for (auto extent = free.begin(); extent != free.end(); ++extent) {
            for (auto next = std::next(extent); next != free.end() && extent->slot + extent->length == next->slot;) {
                extent->length += next->length;
                next = free.erase(next);
            }
        }
    }
};

KSFileCache::KSFileCache() {
    if (!Store::shared) {
        Owned<Store> store = make<Store>();
        if (!store->file) raise(GeneralError::Exhausted);
        Store::shared = store.release();
    }
    ++Store::shared->users;
}

KSFileCache::~KSFileCache() {
    Store& store = *Store::shared;
    while (!byEnd_.empty()) store.release(byEnd_.begin()->second);
    store.mergeFreeExtents();
    if (--store.users == 0) Destroy()(std::exchange(Store::shared, nullptr));
}

Interval KSFileCache::firstGap(Interval within) const {
    for (auto held = byEnd_.upper_bound(within.begin); held != byEnd_.end() && !within.empty(); ++held) {
        if (held->second->offset > within.begin) return {within.begin, std::min(within.end, held->second->offset)};
        within.begin = held->first;
    }
    return within;
}

void KSFileCache::push(Interval range, const uint8_t* bytes) {
    forEachGap(*this, range, [&](Interval gap) {
        if (gap.length() > std::max(Store::shared->freeBytes, kMaxEvictingRun)) raise(FileError::General);
        while (!gap.empty()) gap.begin += storeSome(gap, bytes + (gap.begin - range.begin));
    });
}

// Fills the first free extent with as much of the gap as it takes, and answers how much that was.
int32_t KSFileCache::storeSome(Interval gap, const uint8_t* bytes) {
    // All that is needed is allocated first: an allocation may fail, or run callbacks that close other files.
    Extents extent(1);
    Index::node_type node = Index{{0, extent.begin()}}.extract(0);

    Store& store = *Store::shared;
    while (store.freeBytes < gap.length()) store.release(store.filled.begin());
    Extent& room = store.free.front();
    const int32_t length = std::min(room.length, gap.length());
    if (!store.file.write(room.slot, bytes, static_cast<size_t>(length))) raise(FileError::General);

    extent.front() = {room.slot, length, this, gap.begin};
    store.filled.splice(store.filled.end(), extent);
    node.key() = gap.begin + length;
    byEnd_.insert(std::move(node));

    store.freeBytes -= length;
    room.slot += length;
    room.length -= length;
    if (room.length == 0) store.free.pop_front();
    return length;
}

void KSFileCache::read(Interval range, uint8_t* buffer) const {
    for (auto held = byEnd_.upper_bound(range.begin); !range.empty(); ++held) {
        const Extent& extent = *held->second;
        const auto size = static_cast<size_t>(std::min(range.end, held->first) - range.begin);
        if (Store::shared->file.read(extent.slot + (range.begin - extent.offset), buffer, size) != size) {
            raise(FileError::General);
        }
        buffer += size;
        range.begin = held->first;
    }
}

}  // namespace vern
