#include "host/library.h"

#include <vern/vern.h>

namespace vern::host {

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
}

// Each of these is safe whether or not its part was started.
void Library::stop() {
    KSExtensionMgrUnloadAllExtensions(nullptr, nullptr, nullptr);
    PDShutdown();
    OvoFinalize();
    KSShutdown();
}

}  // namespace vern::host
