/*
 * Each constructor changes one engine-wide setting and its destructor resets it with zero or null,
 * so objects of the same class must not overlap.
 */
#include "tests/common/limits.h"

#include <vern/platform.h>

#include "platform/system/heap.h"

namespace vern::test {
namespace {
uint32_t now = 0;
}

MemoryLimit::MemoryLimit(size_t room) { VernSetMemoryBudget(VernGetMemoryInUse() + room); }
MemoryLimit::~MemoryLimit() { VernSetMemoryBudget(0); }

FailingAllocations::FailingAllocations(uint64_t successes, uint64_t failures) {
    platform::injectAllocationFailures(successes, failures);
}
FailingAllocations::~FailingAllocations() { platform::injectAllocationFailures(0, 0); }

ManualClock::ManualClock() {
    now = 1'000'000;
    // The clock is a function without captures, which is why the time lives outside the class.
    VernSetClock([] { return now; });
}
ManualClock::~ManualClock() { VernSetClock(nullptr); }

void ManualClock::advance(uint32_t milliseconds) { now += milliseconds; }

}  // namespace vern::test
