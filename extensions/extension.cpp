#include "extensions/extension.h"

#include "extensions/errors.h"
#include "support/atoms/atoms.h"
#include "support/scope.h"

using namespace vern;

void KSExtensionRec::runPass(int32_t pass) {
    if (pass == kKSHandshakePass) return shakeHands(load());
    require(callHost(std::exchange(passProc(pass), nullptr)), ExtensionError::InitializationFailed);
}

KSHandshakeProc KSExtensionRec::load() {
    KSHandshakeProc handshake = nullptr;
    uint32_t version = 0;
    if (handler_ && handler_->load)
        require(callHost(handler_->load, handler_, clientData_, &handshake, &version), ExtensionError::NotLoaded);
    require(version == kKSHandshakeVersion, ExtensionError::HandshakeFailed);
    require(handshake, ExtensionError::NotLoaded);
    return handshake;
}

template <class Block>
void KSExtensionRec::runStage(KSBool (*callback)(uint32_t, Block*), Block& block) const {
    require(callback, ExtensionError::NotLoaded);
    const ScopeExit destroy([&] { destroyCallback(reinterpret_cast<KSCallback>(callback)); });
    require(callHost(callback, kKSHandshakeVersion, &block), ExtensionError::HandshakeFailed);
}

void KSExtensionRec::shakeHands(KSHandshakeProc firstStage) {
    KSExtensionHandshake handshake{kKSHandshakeVersion, this, KSGetHFTByNameAndVersion("Core"_atom, kCoreHFTVersion)};
    runStage(reinterpret_cast<KSHandshakeProc>(createCallback(reinterpret_cast<KSProc>(firstStage))), handshake);

    KSExtensionPassProcs procs{kKSHandshakeVersion, "Host"_atom, KSAtomNull};
    runStage(handshake.secondStage, procs);
    KSExtensionSetName(this, procs.extensionName);
    procs_ = procs;
}

void KSExtensionRec::unload() {
    if (std::exchange(unloaded_, true)) return;
    if (procs_.unload) caught([&] { callHost(procs_.unload); });
    if (handler_ && handler_->unload) callHost(handler_->unload, handler_, clientData_);
}

int32_t KSExtensionRec::uiName(char* buffer, int32_t size) const {
    return handler_ && handler_->getUIName ? callHost(handler_->getUIName, handler_, clientData_, buffer, size) : 0;
}

KSCallback KSExtensionRec::createCallback(KSProc proc) const {
    return handler_ && handler_->callbackCreate ? callHost(handler_->callbackCreate, handler_, clientData_, proc)
                                                : proc;
}

void KSExtensionRec::destroyCallback(KSCallback callback) const {
    if (handler_ && handler_->callbackDestroy) callHost(handler_->callbackDestroy, handler_, clientData_, callback);
}

void KSExtensionUnload(KSExtension extension) {
    entry([&] { required(extension).unload(); });
}

int32_t KSExtensionGetUIName(KSExtension extension, char* buffer, int32_t size) {
    return entry([&] { return required(extension).uiName(buffer, size); });
}

KSCallback KSCallbackCreate(KSExtension extension, KSProc proc) {
    return entry([&] { return required(extension).createCallback(proc); });
}

void KSCallbackDestroy(KSExtension extension, KSCallback callback) {
    entry([&] { required(extension).destroyCallback(callback); });
}

void KSCallbackDestroy_20(KSCallback callback) {
    KSExtensionRec anonymous(KSGetExtensionHandlerByName("PlugInFile"_atom), nullptr);
    KSCallbackDestroy(&anonymous, callback);
}
