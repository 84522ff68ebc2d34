/* Notifications: events of the viewer and the document model, to which hosts and plug-ins subscribe. */
#ifndef VERN_SUPPORT_NOTIFICATIONS_H
#define VERN_SUPPORT_NOTIFICATIONS_H

#include <vern/types.h>

VERN_BEGIN_C

/* An argument whose meaning is the host's. It is passed on unchanged. */
typedef uintptr_t KVWord;

/* clang-format off */

/* The selectors: kPDAnnotWillChange and so on. */
typedef enum KVSelector {
#define VERN_NOTIFICATION(name, parameters, arguments) k##name,
#include <vern/support/notifications.def>
#undef VERN_NOTIFICATION
    kKVNumSelectors
} KVSelector;

/* The broadcasters: PDAnnotWillChangeBROADCAST and so on. Each calls its subscribers, the newest first, with its own
 * arguments and then their client data. What a subscriber raises is dropped. */
#define VERN_NOTIFICATION(name, parameters, arguments) VERN_API void name##BROADCAST parameters;
#include <vern/support/notifications.def>
#undef VERN_NOTIFICATION

/* clang-format on */

typedef struct KVNotificationRec* KVNotification;

/* Starts without subscriptions. The host calls it once, after KSInitialize; KSShutdown ends them all. */
VERN_API void SetUpNotifications(void);

/* Subscribes `proc`, cast from its own type. `owner` is any value; it only has to match when unsubscribing. Raises
 * 0x40000003 for an unknown selector, and 2. */
VERN_API KVNotification KVExtensionMgrRegisterNotification(int32_t selector, void* owner, KSProc proc,
                                                           void* clientData);

/* Ends the newest subscription that matches in everything, if there is one. */
VERN_API void KVExtensionMgrUnregisterNotification(int32_t selector, void* owner, KSProc proc, void* clientData);

VERN_END_C

#endif
