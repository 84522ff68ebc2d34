// The registry of handlers, the list of extensions, and the passes over it.

#include "extensions/errors.h"
#include "extensions/extension.h"
#include "extensions/server.h"
#include "support/atoms/atoms.h"
#include "support/bytes.h"
#include "support/function_ref.h"
#include "support/memory/containers.h"
#include "support/upcalls.h"

using namespace vern;

KSExtension gKSExtension = nullptr;

namespace {

struct NamedHandler {
    KSAtom name;
    KSExtensionHandler* handler;
};

struct Manager {
    Vector<NamedHandler> handlers;
    Owned<KSExtensionRec> core;
    Vector<Owned<KSExtensionRec>> extensions;
};
Manager manager;

int32_t KSHostHandlerGetUIName(KSExtensionHandler*, void*, char* buffer, int32_t size) {
    return copyToBuffer("Host", buffer, size);
}

KSExtensionHandler hostHandler{.size = sizeof(KSExtensionHandler), .getUIName = KSHostHandlerGetUIName};

// By index, because a plug-in may add extensions; they wait for the next walk.
KSExtension findExtension(FunctionRef<bool(KSExtensionRec&)> matches) {
    for (size_t index = 0, count = manager.extensions.size(); index < count; ++index) {
        const KSExtension extension = manager.extensions[index].get();
        if (matches(*extension)) return extension;
    }
    return nullptr;
}

void forEachLoaded(FunctionRef<void(KSExtensionRec&)> visit) {
    findExtension([&](KSExtensionRec& extension) {
        if (extension.isLoaded()) visit(extension);
        return false;
    });
}

struct Observer {
    KSExtensionBeginProc beginProc;
    KSExtensionFailureProc failureProc;
    void* clientData;

    void begin(KSExtensionRec& extension, int32_t pass) const {
        if (beginProc) callHost(beginProc, &extension, pass, clientData);
    }

    // Reports what `work` raises, and answers whether it got through.
    bool attempt(KSExtensionRec& extension, int32_t pass, FunctionRef<void()> work) const {
        const KSErrorCode error = caught(work);
        if (error && failureProc) callHost(failureProc, &extension, pass, error, clientData);
        return !error;
    }
};

void runPass(KSExtensionRec& extension, int32_t pass, const Observer& observer) {
    if (!extension.takesPart(pass)) return;
    const bool passed = observer.attempt(extension, pass, [&] {
        observer.begin(extension, pass);
        extension.runPass(pass);
    });
    if (!passed) caught([&] { extension.unload(); });
}

}  // namespace

void extensions::start() {
    KSExtensionMgrInit();
    KSRegisterKestSupportHFTServer();
}

void extensions::stop() { KSExtensionMgrShutdown(); }

HFTServer KSExtensionMgrInit() {
    return entry([] {
        KSRegisterExtensionHandlerByName("Host"_atom, &hostHandler);
        manager.core = make<KSExtensionRec>(&hostHandler, nullptr);
        gKSExtension = manager.core.get();
        return extensions::KSRegisterCoreHFTServer();
    });
}

void KSExtensionMgrShutdown() {
    gKSExtension = nullptr;
    manager = {};
    HFTServerShutdown();
}

void KSRegisterExtensionHandlerByName(KSAtom name, KSExtensionHandler* handler) {
    entry([&] {
        require(!KSGetExtensionHandlerByName(name), GeneralError::NameRegistered);
        manager.handlers.push_back({name, handler});
    });
}

KSExtensionHandler* KSGetExtensionHandlerByName(KSAtom name) {
    for (const NamedHandler& named : manager.handlers) {
        if (named.name == name) return named.handler;
    }
    return nullptr;
}

KSExtensionHandler* KSEnumExtensionHandlers(KSBool (*proc)(KSExtensionHandler*, void*), void* clientData) {
    return entry([&]() -> KSExtensionHandler* {
        requireArgument(proc != nullptr);
        for (size_t index = 0; index < manager.handlers.size(); ++index) {
            KSExtensionHandler* handler = manager.handlers[index].handler;
            if (!callHost(proc, handler, clientData)) return handler;
        }
        return nullptr;
    });
}

KSExtension KSExtensionNew(KSAtom handlerName, void* clientData) {
    return entry([&] {
        auto extension = make<KSExtensionRec>(KSGetExtensionHandlerByName(handlerName), clientData);
        return manager.extensions.emplace_back(std::move(extension)).get();
    });
}

void KSExtensionSetName(KSExtension extension, KSAtom name) {
    entry([&] {
        if (!required(extension).isLoaded()) return;
        forEachLoaded([&](const KSExtensionRec& other) {
            require(name == KSAtomNull || other.name() != name, ExtensionError::NameTaken);
        });
        extension->setName(name);
    });
}

KSExtension KSEnumExtensions(KSBool (*proc)(KSExtension, void*), void* clientData, KSBool loadedOnly) {
    return entry([&] {
        requireArgument(proc != nullptr);
        return findExtension([&](KSExtensionRec& extension) {
            return (extension.isLoaded() || !loadedOnly) && !callHost(proc, &extension, clientData);
        });
    });
}

KSBool KSExtensionMgrInitAllExtensions(KSExtensionBeginProc begin, KSExtensionFailureProc failure, void* clientData) {
    return entry([&] {
        const Observer observer{begin, failure, clientData};
        for (int32_t pass = kKSHandshakePass; pass < kKSUnloadPass; ++pass)
            forEachLoaded([&](KSExtensionRec& extension) { runPass(extension, pass, observer); });
        return gKSExtension != nullptr;
    });
}

KSBool KSExtensionMgrUnloadAllExtensions(KSExtensionBeginProc begin, KSExtensionFailureProc failure, void* clientData) {
    return entry([&] {
        const Observer observer{begin, failure, clientData};
        forEachLoaded([&](KSExtensionRec& extension) {
            observer.begin(extension, kKSUnloadPass);
            observer.attempt(extension, kKSUnloadPass, [&] { extension.unload(); });
        });
        return gKSExtension != nullptr;
    });
}
