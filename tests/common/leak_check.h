#pragma once

#include <gtest/gtest.h>

#include <vern/platform.h>

namespace vern::test {

// Fails the test if more of the engine's heap is in use at the end of its life than at the start.
class LeakCheck {
public:
    ~LeakCheck() { EXPECT_EQ(VernGetMemoryInUse(), memoryBefore_) << "left behind after shutdown"; }

private:
    size_t memoryBefore_ = VernGetMemoryInUse();
};

}  // namespace vern::test
