/*
 * Tells the time, beeps and yields pseudo-random numbers. KSrand and KSsrand share one
 * process-wide state, so the same seed brings back the same sequence.
 */
#include <vern/support/strings.h>

#include "platform/system/clock.h"

using namespace vern;

namespace {
uint32_t randomState = 1;
}

uint32_t KSTicks() {
    constexpr uint32_t kMillisecondsPerTick = 16;
    return platform::milliseconds() / kMillisecondsPerTick;
}

uint32_t KSSecs() { return uint32_t(std::time(nullptr)); }

void KSGetTime(KSTimeRec* time) {
    if (!time) return;
    const std::tm now = platform::localTime();
    *time = {.year = uint16_t(now.tm_year + 1900),
             .month = uint16_t(now.tm_mon + 1),
             .day = uint16_t(now.tm_mday),
             .hour = uint16_t(now.tm_hour),
             .minute = uint16_t(now.tm_min),
             .second = uint16_t(now.tm_sec),
             .millisecond = 0,
             .dayOfWeek = uint16_t(now.tm_wday + 1)};
}

int KSrand() {
    randomState = randomState * 214013 + 2531011;
    // Takes bits 16 to 30, giving 0 to 32767: from state 1 the step makes 2745024, and 2745024 >>
    // 16 is 41.
    return int(randomState >> 16 & 0x7FFF);
}

void KSsrand(uint32_t seed) { randomState = seed; }

void os_beep() { platform::beep(); }
