#pragma once

#include <cstdint>
#include <ctime>

namespace vern::platform {

// Milliseconds from an arbitrary start, wrapping. Coarse, and so cheap enough to read in a loop.
uint32_t milliseconds();

// The local time now. Its tm_gmtoff is the zone's offset.
std::tm localTime();

void beep();

}  // namespace vern::platform
