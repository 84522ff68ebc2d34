// The process heap, behind a budget.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vern::platform {

// Resizes `block`, or allocates when it is null. Answers null, and leaves the block, beyond the budget.
void* reallocate(void* block, size_t size);
void* allocateCleared(size_t size);
void release(void* block);
// Overwrites all of a block with zeros, even if it is about to be released.
void wipe(void* block);

size_t availableMemory();

// Returns the heap's free memory to the system.
void trimHeap();

// For tests: lets `successes` more allocations succeed, then fails `failures` of them.
inline constexpr uint64_t kForGood = UINT64_MAX;
void injectAllocationFailures(uint64_t successes, uint64_t failures);
uint64_t allocationCount();

}  // namespace vern::platform
