/* Plug-ins, and the host function tables through which they call the library and each other. A plug-in itself
 * includes vern/plugin.h. */
#ifndef VERN_EXTENSIONS_H
#define VERN_EXTENSIONS_H

#include <vern/types.h>

VERN_BEGIN_C

/* ---- Tables ---- */

/* A procedure, as the handler of the extension that made it wraps it. Cast it to its own type to call it. */
typedef KSProc KSCallback;

/* A table of n selectors: entries 1 to n are callbacks. Entry 0 is the library's. */
typedef KSCallback* HFT;

typedef struct HFTServerRec* HFTServer;

enum { kHFTEntryFinal = 0, kHFTEntryReplaceable = 1 };

/* Makes a table, for HFTDestroy, whose entries are all CallObsoleteProc and replaceable. Raises 0x40000003 for a
 * negative count, and 2. */
VERN_API HFT HFTNew(HFTServer server, int32_t selectors);

/* Frees a table, but not the callbacks in it. Null is ignored. */
VERN_API void HFTDestroy(HFT table);

/* Sets an entry and remembers the one before. Raises 0x400B0006 for a final entry or a selector out of range. */
VERN_API void HFTReplaceEntry(HFT table, int32_t selector, KSCallback callback, uint32_t flags);

/* The entry that `callback` replaced, or null. */
VERN_API KSCallback HFTGetReplacedEntry(HFT table, int32_t selector, KSCallback callback);

/* Whether a selector is in range and is replaceable; is in range and has an entry. */
VERN_API KSBool HFTEntryIsReplaceable(HFT table, int32_t selector);
VERN_API KSBool HFTSelectorIsValid(HFT table, int32_t selector);

/* The entry of a selector that nothing has set. Raises 0x400B0007. */
VERN_API void CallObsoleteProc(void);

/* ---- Servers, which hand out tables by name and version ---- */

/* Answers the table, which stays the server's, or null for a version that it does not serve. */
typedef HFT (*HFTServerProvideProc)(HFTServer server, uint32_t version, void* clientData);
typedef void (*HFTServerDestroyProc)(HFTServer server, void* clientData);

/* Registers a server, which hides older ones of its name. The library owns it. Without memory, calls `destroy` and
 * raises 2. */
VERN_API HFTServer HFTServerNew(const char* name, HFTServerProvideProc provide, HFTServerDestroyProc destroy,
                                void* clientData);

/* Withdraws a server and calls its destroy procedure. Null is ignored. */
VERN_API void HFTServerDestroy(HFTServer server);

/* A server's name, and its table for a version or null: KSAtomNull and null for a null server. */
VERN_API KSAtom HFTServerGetName(HFTServer server);
VERN_API HFT HFTServerGetHFT(HFTServer server, uint32_t version);

/* The highest versions of the library's own tables: "Core", "KestSupport", "Ovo" and "PDModel". */
enum {
    kCoreHFTVersion = 0x00020000,
    kKestSupportHFTVersion = 0x00020002,
    kOvoHFTVersion = 0x00020000,
    kPDModelHFTVersion = 0x00020002
};

/* The table of the newest server of that name, or null. */
VERN_API HFT KSGetHFTByNameAndVersion(KSAtom name, uint32_t version);

/* Frees every server. Only the library's own destroy procedures run: the plug-ins are gone by now. */
VERN_API void HFTServerShutdown(void);

/* FixedMul, FixedDiv, FixedToCString and CStringToFixed, as the KestSupport table holds them. */
VERN_API Fixed KSHFTClientFixedMul(Fixed a, Fixed b);
VERN_API Fixed KSHFTClientFixedDiv(Fixed a, Fixed b);
VERN_API void KSHFTClientFixedToCString(Fixed value, char* buffer, size_t size, int16_t precision);
VERN_API Fixed KSHFTClientCStringToFixed(const char* text);

/* ---- The handshake ---- */

enum { kKSHandshakeVersion = 0x00020000 };

/* The second stage: the plug-in fills in its name and the procedures that it wants called. */
typedef struct KSExtensionPassProcs {
    uint32_t version;
    KSAtom hostName;
    KSAtom extensionName;
    KSBool (*pass1)(void); /* Each answers false to be unloaded. */
    KSBool (*pass2)(void);
    KSBool (*pass3)(void);
    void (*unload)(void);
} KSExtensionPassProcs;

/* The first stage: the plug-in takes its record and the Core table, and fills in the second stage's procedure. */
typedef struct KSExtensionHandshake {
    uint32_t version;
    KSExtension extension;
    HFT core;
    KSBool (*secondStage)(uint32_t version, KSExtensionPassProcs* procs);
} KSExtensionHandshake;

typedef KSBool (*KSHandshakeProc)(uint32_t version, KSExtensionHandshake* handshake);

/* ---- Handlers: the host's ways of loading plug-ins ---- */

/* Any procedure may be null. `clientData` is the extension's. */
typedef struct KSExtensionHandler KSExtensionHandler;
struct KSExtensionHandler {
    size_t size;
    KSBool (*load)(KSExtensionHandler* handler, void* clientData, KSHandshakeProc* handshake, uint32_t* version);
    void (*unload)(KSExtensionHandler* handler, void* clientData);
    int32_t (*getUIName)(KSExtensionHandler* handler, void* clientData, char* buffer, int32_t size);
    KSCallback (*callbackCreate)(KSExtensionHandler* handler, void* clientData, KSProc proc);
    void (*callbackDestroy)(KSExtensionHandler* handler, void* clientData, KSCallback callback);
};

/* Registers a handler, which stays the caller's. Raises 0x40000008 when the name has one. */
VERN_API void KSRegisterExtensionHandlerByName(KSAtom name, KSExtensionHandler* handler);

/* The handler of that name, or null. */
VERN_API KSExtensionHandler* KSGetExtensionHandlerByName(KSAtom name);

/* Calls `proc` with each handler, and answers the one at which it answered false, or null. */
VERN_API KSExtensionHandler* KSEnumExtensionHandlers(KSBool (*proc)(KSExtensionHandler* handler, void* clientData),
                                                     void* clientData);

/* Wrap a procedure through an extension's handler, and destroy the wrapper. Without a handler for it, a callback is
 * the procedure itself. The last form uses the handler named "PlugInFile". */
VERN_API KSCallback KSCallbackCreate(KSExtension extension, KSProc proc);
VERN_API void KSCallbackDestroy(KSExtension extension, KSCallback callback);
VERN_API void KSCallbackDestroy_20(KSCallback callback);

/* ---- The extension manager ---- */

/* The record that stands for the library itself. No walk visits it. */
VERN_API extern KSExtension gKSExtension;

/* Called by KSInitialize and KSShutdown. The first answers the server of the Core table; the second unloads nothing. */
VERN_API HFTServer KSExtensionMgrInit(void);
VERN_API void KSExtensionMgrShutdown(void);

/* Makes the record of a plug-in that the named handler will load. The library owns it. Raises 2. */
VERN_API KSExtension KSExtensionNew(KSAtom handlerName, void* clientData);

/* Names a loaded extension. Raises 0x400B0005 when a loaded one bears the name. */
VERN_API void KSExtensionSetName(KSExtension extension, KSAtom name);

/* What the handler calls the extension, and its length; 0 when it cannot say. */
VERN_API int32_t KSExtensionGetUIName(KSExtension extension, char* buffer, int32_t size);

/* Calls `proc` with each extension, and answers the one at which it answered false, or null. A null `proc` raises the
 * bad-argument error. */
VERN_API KSExtension KSEnumExtensions(KSBool (*proc)(KSExtension extension, void* clientData), void* clientData,
                                      KSBool loadedOnly);

/* Pass 0 is the handshake, 1 to 3 initialise, 4 unloads. Either procedure may be null. */
enum { kKSHandshakePass = 0, kKSUnloadPass = 4 };
typedef void (*KSExtensionBeginProc)(KSExtension extension, int32_t pass, void* clientData);
typedef void (*KSExtensionFailureProc)(KSExtension extension, int32_t pass, KSErrorCode error, void* clientData);

/* Takes all extensions through passes 0 to 3, one pass at a time. One that fails is reported and unloaded, and the
 * others go on. Answers whether the manager is running. */
VERN_API KSBool KSExtensionMgrInitAllExtensions(KSExtensionBeginProc begin, KSExtensionFailureProc failure,
                                                void* clientData);

/* Unload all extensions that are loaded, or one. */
VERN_API KSBool KSExtensionMgrUnloadAllExtensions(KSExtensionBeginProc begin, KSExtensionFailureProc failure,
                                                  void* clientData);
VERN_API void KSExtensionUnload(KSExtension extension);

VERN_END_C

#endif
