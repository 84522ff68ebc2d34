#include "host/plugins.h"

#include <dlfcn.h>

#include <cstdio>

#include <vern/extensions.h>
#include <vern/support.h>

#include "host/failure.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

// An extension's client data is its path. Its module is never closed: the library may hold its procedures, as
// subscribers or handlers, until shutdown.
KSBool load(KSExtensionHandler*, void* path, KSHandshakeProc* handshake, uint32_t* version) {
    const std::string& name = *static_cast<const std::string*>(path);
    // Without a slash the loader would search the system's folders.
    void* module = dlopen((name.find('/') == name.npos ? "./" + name : name).c_str(), RTLD_NOW);
    if (module) *handshake = reinterpret_cast<KSHandshakeProc>(dlsym(module, "VernPlugInMain"));
    if (!*handshake) complain(dlerror());
    *version = kKSHandshakeVersion;
    return *handshake != nullptr;
}

int32_t getUIName(KSExtensionHandler*, void* path, char* buffer, int32_t size) {
    return std::snprintf(buffer, buffer ? size : 0, "%s", static_cast<const std::string*>(path)->c_str());
}

KSExtensionHandler handler{.size = sizeof handler, .load = load, .getUIName = getUIName};

void noteFailure(KSExtension extension, int32_t, KSErrorCode error, void* message) {
    char name[256];
    KSExtensionGetUIName(extension, name, sizeof name);
    *static_cast<std::string*>(message) = name + (": " + sentenceFor(error));
}

}  // namespace

void startPlugIns(const std::vector<std::string>& paths) {
    const KSAtom kind = KSAtomFromString("PlugInFile");
    KSRegisterExtensionHandlerByName(kind, &handler);
    for (const std::string& path : paths) KSExtensionNew(kind, const_cast<std::string*>(&path));

    std::string failure;
    KSExtensionMgrInitAllExtensions(nullptr, noteFailure, &failure);
    if (!failure.empty()) throw Failure{failure};
    KVAppDidInitializeBROADCAST();
}

}  // namespace vern::host
