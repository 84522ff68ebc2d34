#pragma once

#include <vern/platform.h>
#include <vern/support.h>

#include "tests/common/leak_check.h"
#include "tests/common/raises.h"

namespace vern::test {

// Runs each test between KSInitialize and KSShutdown, and fails one that leaves memory behind.
class SupportFixture : public testing::Test, private LeakCheck {
protected:
    SupportFixture() {
        KSInitialize();
        SetUpNotifications();
    }
    ~SupportFixture() override { KSShutdown(); }
};

}  // namespace vern::test
