// Keeps the bytes that a host has pushed for a progressive file.
#pragma once

#include <list>
#include <map>

#include "support/files/range_list.h"

namespace vern {

// The caches of all files share one scratch file of limited size. When that is full, the bytes that arrived first
// make way, whichever file they belong to.
class KSFileCache {
public:
    static constexpr int32_t kCapacity = 4'096'000;

    // Raises the memory error when the scratch file cannot be made.
    KSFileCache();
    KSFileCache(const KSFileCache&) = delete;
    KSFileCache& operator=(const KSFileCache&) = delete;
    ~KSFileCache();

    // The first run of bytes of `within` that is not cached; empty when all of them are.
    Interval firstGap(Interval within) const;
    bool holds(Interval range) const { return firstGap(range).empty(); }

    // Stores those bytes of the range that are not cached yet. If it raises, some of them may have been stored.
    void push(Interval range, const uint8_t* bytes);
    // The whole range must be cached.
    void read(Interval range, uint8_t* buffer) const;

private:
    struct Store;

    // A run of the scratch file.
    struct Extent {
        int32_t slot = 0;  // where it begins there
        int32_t length = 0;
        KSFileCache* owner = nullptr;  // null when it is free
        int32_t offset = 0;            // where its bytes belong in the owner's file
    };
    // Extents move between lists by splicing, so giving one back needs no memory.
    using Extents = std::list<Extent, Allocator<Extent>>;
    using Index =
        std::map<int32_t, Extents::iterator, std::less<>, Allocator<std::pair<const int32_t, Extents::iterator>>>;

    int32_t storeSome(Interval gap, const uint8_t* bytes);

    Index byEnd_;  // this file's extents, by the offset just after their bytes
};

}  // namespace vern
