// A tight heap and a clock that stands still, each for the length of a scope.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vern::test {

// Leaves the engine `room` bytes beyond what it uses now.
class MemoryLimit {
public:
    explicit MemoryLimit(size_t room);
    ~MemoryLimit();
};

// Lets `successes` allocations succeed, and fails the next `failures`.
class FailingAllocations {
public:
    explicit FailingAllocations(uint64_t successes, uint64_t failures = UINT64_MAX);
    ~FailingAllocations();
};

class ManualClock {
public:
    ManualClock();
    ~ManualClock();

    static void advance(uint32_t milliseconds);
};

}  // namespace vern::test
