/*
 * Keeps one linked list of subscribers per selector and calls them, newest first, when its
 * broadcast function runs. Nodes are shared, so a broadcast keeps the node it stands on alive
 * while callbacks register or unregister.
 */
#include <array>

#include <vern/support/notifications.h>

#include "support/memory/owned.h"

using namespace vern;

// Shared, so that a broadcast can hold its place while subscribers come and go.
struct KVNotificationRec {
    KSProc proc;  // null once the subscription has ended
    void* owner;
    void* clientData;
    Shared<KVNotificationRec> next;
};

namespace {

std::array<Shared<KVNotificationRec>, kKVNumSelectors> subscriptions;

bool isSelector(int32_t selector) { return selector >= 0 && selector < kKVNumSelectors; }

struct Broadcast {
    KVSelector selector;

    template <class... Arguments>
    void operator()(Arguments... arguments) const {
        for (auto node = subscriptions[selector]; node; node = node->next) {
            // The cast must match the subscriber's real signature: the broadcast's argument types,
            // then clientData. What a subscriber raises is caught, so the rest are still called.
            if (const auto proc = reinterpret_cast<void (*)(Arguments..., void*)>(node->proc))
                caught([&] { callHost(proc, arguments..., node->clientData); });
        }
    }
};

}  // namespace

#define VERN_NOTIFICATION(name, parameters, arguments) \
    void name##BROADCAST parameters { Broadcast{k##name} arguments; }
#include <vern/support/notifications.def>
#undef VERN_NOTIFICATION

void SetUpNotifications() { subscriptions = {}; }

KVNotification KVExtensionMgrRegisterNotification(int32_t selector, void* owner, KSProc proc, void* clientData) {
    return entry([&] {
        requireArgument(isSelector(selector));
        auto node = makeShared<KVNotificationRec>();
        *node = {proc, owner, clientData, subscriptions[selector]};
        subscriptions[selector] = node;
        // The list keeps ownership, so the handle is good only while the subscription lasts.
        return node.get();
    });
}

void KVExtensionMgrUnregisterNotification(int32_t selector, void* owner, KSProc proc, void* clientData) {
    if (!isSelector(selector)) return;
    for (auto* link = &subscriptions[selector]; *link; link = &(*link)->next) {
        KVNotificationRec& node = **link;
        if (node.proc == proc && node.owner == owner && node.clientData == clientData) {
            // A broadcast may still reach this node through its own pointer or another removed
            // node, and the null makes it skip the call.
            node.proc = nullptr;
            *link = node.next;
            // Ends only the newest match, so a duplicate registration needs a second call.
            return;
        }
    }
}
