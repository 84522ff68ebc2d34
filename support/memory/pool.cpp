/*
 * Hands out equal elements from blocks that are freed only with the pool. take prefers the free
 * list, then the unused tail of the newest block, then a new chunk, and giveBack puts an element
 * at the front of the free list. Sizes are kept twice: stride_ is the real spacing, while figures_
 * reports 4-byte units to callers.
 */
#include "support/memory/pool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>

#include "support/arithmetic.h"

using namespace vern;

namespace {

constexpr uint32_t kNominalWord = 4;
constexpr uint32_t kDefaultChunkBytes = 1020;

// A free element stores the link to the next one in its own first bytes, which is why the stride
// is at least a pointer.
void*& linkIn(void* element) { return *static_cast<void**>(element); }

}  // namespace

OsPoolRec::OsPoolRec(uint32_t elementSize, int32_t perChunk, int32_t maxElements, int32_t initialCount,
                     int32_t spareCount)
    : stride_(roundUp<size_t>(std::max(elementSize, 1U), sizeof(void*))) {
    requireArgument(perChunk >= -1 && maxElements >= -1 && initialCount >= 0 && spareCount >= 0);
    const uint64_t nominalSize = roundUp<uint64_t>(std::max(elementSize, 1U), kNominalWord);
    // For 10-byte elements, counted as 12, this gives 1020 / 12 = 85, and chunkBytes becomes 85 *
    // 12 + 4 = 1024.
    if (perChunk <= 0) perChunk = std::max<int32_t>(kDefaultChunkBytes / nominalSize, 1);
    const auto chunksFor = [&](int64_t elements) {
        // Rounds up to whole chunks: at most 100 elements, 10 of them initial, with 40 per chunk,
        // allows 3 chunks.
        return int32_t((elements - initialCount + perChunk - 1) / perChunk);
    };

    figures_ = {.elementsPerChunk = perChunk,
                .capacity = initialCount,
                .chunkBytes = uint32_t(perChunk * nominalSize + kNominalWord),
                .chunkLimit = maxElements > 0 ? chunksFor(maxElements) : INT32_MAX,
                .spareChunks = spareCount > initialCount ? chunksFor(spareCount) : 0};
    // Not counted in chunkCount_, since figures_.capacity already includes these elements.
    if (initialCount > 0) addBlock(initialCount);
}

// Call it only when the current block is used up, because it replaces the unused range.
void OsPoolRec::addBlock(size_t elements) {
    blocks_.push_back(makeUninitialized<std::byte>(elements * stride_));
    unused_ = blocks_.back().get();
    unusedEnd_ = unused_ + elements * stride_;
    ASAN_POISON_MEMORY_REGION(unused_, elements * stride_);
}

void* OsPoolRec::take() {
    if (freeList_) {
        // Must come before linkIn reads the link, as giveBack poisoned the element.
        ASAN_UNPOISON_MEMORY_REGION(freeList_, stride_);
        void* element = freeList_;
        freeList_ = linkIn(element);
        return element;
    }
    if (unused_ == unusedEnd_) {
        require(chunkCount_ < figures_.chunkLimit, GeneralError::Exhausted);
        addBlock(figures_.elementsPerChunk);
        ++chunkCount_;
    }
    ASAN_UNPOISON_MEMORY_REGION(unused_, stride_);
    return std::exchange(unused_, unused_ + stride_);
}

void* OsPoolRec::tryTake() {
    void* element = nullptr;
    caught([&] { element = take(); });
    return element;
}

// The element must come from this pool and not be on the free list already, or the links would
// form a loop.
void OsPoolRec::giveBack(void* element) {
    linkIn(element) = std::exchange(freeList_, element);
    ASAN_POISON_MEMORY_REGION(element, stride_);
}

OsPoolStatus OsPoolRec::status() const {
    OsPoolStatus status = figures_;
    status.capacity += chunkCount_ * status.elementsPerChunk;
    return status;
}

OsPool os_newPool(uint32_t elementSize, int32_t perChunk, int32_t maxElements, int32_t initialCount,
                  int32_t spareCount) {
    return entry(
        [&] { return make<OsPoolRec>(elementSize, perChunk, maxElements, initialCount, spareCount).release(); });
}

void os_freePool(OsPool pool) { const Owned<OsPoolRec> owner(pool); }

void* os_newElement(OsPool pool) {
    return entry([&] { return required(pool).take(); });
}

void* os_newPoolElement(OsPool pool) { return pool ? pool->tryTake() : nullptr; }

void os_freeElement(OsPool pool, void* element) {
    entry([&] {
        requireArgument(element != nullptr);
        required(pool).giveBack(element);
    });
}

void os_poolStatus(OsPool pool, OsPoolStatus* status) {
    entry([&] { required(status) = required(pool).status(); });
}
