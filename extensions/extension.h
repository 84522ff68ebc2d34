#pragma once

#include <vern/extensions.h>

// A plug-in, from its handshake to its unloading.
struct KSExtensionRec {
public:
    KSExtensionRec(KSExtensionHandler* handler, void* clientData) : handler_(handler), clientData_(clientData) {}

    KSAtom name() const { return name_; }
    void setName(KSAtom name) { name_ = name; }
    bool isLoaded() const { return !unloaded_; }

    // Whether there is anything to do in one of the passes 0 to 3, and doing it. A failure is raised.
    bool takesPart(int32_t pass) { return pass == kKSHandshakePass || passProc(pass); }
    void runPass(int32_t pass);

    void unload();

    int32_t uiName(char* buffer, int32_t size) const;
    KSCallback createCallback(KSProc proc) const;
    void destroyCallback(KSCallback callback) const;

private:
    using PassProc = KSBool (*)();
    PassProc& passProc(int32_t pass) { return pass == 1 ? procs_.pass1 : pass == 2 ? procs_.pass2 : procs_.pass3; }

    KSHandshakeProc load();
    void shakeHands(KSHandshakeProc firstStage);

    // Runs one stage of the handshake, and destroys its callback.
    template <class Block>
    void runStage(KSBool (*callback)(uint32_t, Block*), Block& block) const;

    KSExtensionHandler* handler_;
    void* clientData_;
    KSAtom name_ = KSAtomNull;
    bool unloaded_ = false;
    KSExtensionPassProcs procs_{};
};
