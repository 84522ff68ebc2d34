/*
 * Looks up exports with dlsym, which would take a null handle as RTLD_DEFAULT and search globally.
 */
#include "platform/system/module.h"

#include <dlfcn.h>

#include <cstdint>

namespace vern::platform {

void* findSymbol(void* module, const char* name) {
    constexpr uintptr_t kFirstHandle = 32;
    return reinterpret_cast<uintptr_t>(module) < kFirstHandle ? nullptr : dlsym(module, name);
}

}  // namespace vern::platform
