#include "support/memory/callbacks.h"

#include "support/memory/owned.h"
#include "support/scope.h"

using namespace vern;

// Linked, because the list is walked from inside allocations and so must never be in the middle of one itself.
struct MemClientCallbackRec {
    MemClientCallbackRec* next;
    MemClientProc proc;
    void* clientData;
    uint32_t priority;
};

namespace {

struct Callbacks {
    MemClientCallback first = nullptr;  // in descending priority
    MemClientCallback nextToAsk = nullptr;
    bool running = false;
};
constinit Callbacks callbacks;

}  // namespace

MemClientCallback MemRegisterClientCallback(MemClientProc proc, void* clientData, uint32_t priority) {
    return entry([&] {
        // It would be called only when memory runs short, far from the mistake.
        requireArgument(proc != nullptr);
        auto node = make<MemClientCallbackRec>(MemClientCallbackRec{nullptr, proc, clientData, priority});
        MemClientCallback* link = &callbacks.first;
        while (*link && (*link)->priority >= priority) link = &(*link)->next;
        node->next = *link;
        return *link = node.release();
    });
}

void MemUnregisterClientCallback(MemClientProc proc, void* clientData) {
    MemClientCallback* link = &callbacks.first;
    while (*link && ((*link)->proc != proc || (*link)->clientData != clientData)) link = &(*link)->next;
    if (!*link) return;

    const Owned<MemClientCallbackRec> node(*link);
    *link = node->next;
    // What one callback releases may own another.
    if (callbacks.nextToAsk == node.get()) callbacks.nextToAsk = node->next;
}

KSBool MemInvokeClientCallbacks(int32_t amount) {
    if (callbacks.running) return false;
    const ScopedValue running(callbacks.running, true);

    bool released = false;
    for (MemClientCallback node = callbacks.first; node && !released; node = callbacks.nextToAsk) {
        callbacks.nextToAsk = node->next;
        caught([&] { released = callHost(node->proc, amount, node->clientData); });
    }
    return released;
}
