/*
 * Supplies a wrapping millisecond count, taken from the host's clock while one is set, along with
 * local time and a terminal bell.
 */
#include "platform/system/clock.h"

#include <unistd.h>

#include <cstdio>

#include <vern/platform.h>

namespace vern::platform {
namespace {
VernClockProc hostClock = nullptr;
}

uint32_t milliseconds() {
    if (hostClock) return hostClock();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

std::tm localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void beep() {
    if (isatty(STDERR_FILENO)) std::fputc('\a', stderr);
}

}  // namespace vern::platform

void VernSetClock(VernClockProc clock) { vern::platform::hostClock = clock; }
