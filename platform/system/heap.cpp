/*
 * Wraps malloc and keeps a running total of live bytes to hold against a budget. Sizes come from
 * malloc_usable_size both when adding and when subtracting, so the total balances even where
 * malloc rounds a request up.
 */
#include "platform/system/heap.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <vern/platform.h>

namespace vern::platform {
namespace {

struct Heap {
    size_t budget = 0;  // 0 until first needed
    size_t live = 0;
    uint64_t allocations = 0;
    uint64_t failAfter = 0;
    uint64_t failuresLeft = 0;
};
constinit Heap heap;

size_t defaultBudget() { return std::min<size_t>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE), INT32_MAX); }

bool mayGrow(size_t bytes) {
    // Refused requests count too. With 10 allocations so far, injecting 2 successes and 1 failure
    // lets 11 and 12 pass, fails 13 and lets 14 pass.
    if (++heap.allocations > heap.failAfter && heap.failuresLeft > 0) {
        --heap.failuresLeft;
        return false;
    }
    return bytes <= availableMemory();
}

void* counted(void* block) {
    heap.live += malloc_usable_size(block);
    return block;
}

}  // namespace

void* reallocate(void* block, size_t size) {
    const size_t before = block ? malloc_usable_size(block) : 0;
    if (!mayGrow(size - std::min(size, before))) return nullptr;
    void* resized = block ? std::realloc(block, size) : std::malloc(size);
    // A failed realloc leaves the old block alive, so its bytes stay counted; counted then adds 0
    // for null.
    if (resized) heap.live -= before;
    return counted(resized);
}

void* allocateCleared(size_t size) { return mayGrow(size) ? counted(std::calloc(1, size)) : nullptr; }

void release(void* block) {
    heap.live -= malloc_usable_size(block);
    std::free(block);
}

void wipe(void* block) { explicit_bzero(block, malloc_usable_size(block)); }

size_t availableMemory() {
    if (heap.budget == 0) heap.budget = defaultBudget();
    // Live bytes may exceed a budget lowered later; the min gives 0 instead of wrapping.
    return heap.budget - std::min(heap.live, heap.budget);
}

void trimHeap() { malloc_trim(0); }

void injectAllocationFailures(uint64_t successes, uint64_t failures) {
    heap.failAfter = heap.allocations + successes;
    heap.failuresLeft = failures;
}

uint64_t allocationCount() { return heap.allocations; }

}  // namespace vern::platform

void VernSetMemoryBudget(size_t bytes) { vern::platform::heap.budget = std::min<size_t>(bytes, INT32_MAX); }

size_t VernGetMemoryInUse() { return vern::platform::heap.live; }
