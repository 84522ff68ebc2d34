// The second font server: the system's TrueType faces, and TrueType programs that documents embed.
#pragma once

#include <cstdint>

namespace vern::fonts {

// False without memory.
bool WFRegisterTrueTypeServer();

// The text-server hooks of `KestFSPlatSpec`.
void WFTextDCAcquire(void** record, void* dc, uint32_t isRaster);
void WFTextDCReset(void** record);
void WFTextDCRelease(void* record);

}  // namespace vern::fonts
