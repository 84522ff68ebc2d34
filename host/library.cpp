#include "host/library.h"

#include <vern/vern.h>

namespace vern::host {

// Room for the logos and ornaments that recur from page to page; a scan or a photograph is drawn only once.
constexpr uint32_t kImageCacheBytes = 512 << 10;

Library::Library() {
    try {
        start();
    } catch (...) {
        stop();
        throw;
    }
}

void Library::start() {
    KSInitialize();
    SetUpNotifications();
    RegisterFontServers();
    PDInitialize();
    PDInitFileSpecMgr();
    PDInitImageCache(kImageCacheBytes);
}

// Each of these is safe whether or not its part was started.
void Library::stop() {
    KVAppWillQuitBROADCAST();
    KSExtensionMgrUnloadAllExtensions(nullptr, nullptr, nullptr);
    PDShutdown();
    OvoFinalize();
    KSShutdown();
}

}  // namespace vern::host
