#pragma once

#include <vern/platform.h>
#include <vern/support.h>

#include "tests/common/raises.h"

namespace vern::test {

// Runs each test between KSInitialize and KSShutdown, and fails one that leaves memory behind.
class SupportFixture : public testing::Test {
protected:
    SupportFixture() {
        KSInitialize();
        SetUpNotifications();
    }
    ~SupportFixture() override {
        KSShutdown();
        EXPECT_EQ(VernGetMemoryInUse(), memoryBefore_) << "left behind after shutdown";
    }

private:
    size_t memoryBefore_ = VernGetMemoryInUse();
};

}  // namespace vern::test
