#pragma once

namespace vern::platform {

// The address of an export of `module`, a handle from `dlopen`; null when it has none of that name.
// Handles below 32 stand for no module.
void* findSymbol(void* module, const char* name);

}  // namespace vern::platform
