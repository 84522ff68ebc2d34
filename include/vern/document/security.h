/* Encrypted documents: permissions, and the handlers that grant them. The library's own handler, "Standard", knows
 * 40-bit passwords; its `authData` is the password as a C string. */
#ifndef VERN_DOCUMENT_SECURITY_H
#define VERN_DOCUMENT_SECURITY_H

#include <vern/types.h>

VERN_BEGIN_C

/* ---- Permissions ---- */

typedef uint32_t PDPerms;
enum {
    kPDPermOpen = 0x01,
    kPDPermSecure = 0x02, /* to change the security settings */
    kPDPermPrint = 0x04,
    kPDPermEdit = 0x08,
    kPDPermCopy = 0x10,
    kPDPermEditNotes = 0x20,
    kPDPermSaveAs = 0x40,
    kPDPermAll = 0x7FFF, /* what a document without encryption has */
    kPDPermOwner = 0x8000
};

/* What has been granted so far. */
VERN_API PDPerms PDDocGetPermissions(PDDoc doc);
/* Raises the not-permitted error unless all of `perms` have been granted. */
VERN_API void PDDocCheckPermission(PDDoc doc, PDPerms perms);
/* Takes permissions away. */
VERN_API void PDDocRemovePermissions(PDDoc doc, PDPerms perms);
/* Adds what the document's handler grants for `authData`, and answers all the permissions. Raises without a handler. */
VERN_API PDPerms PDDocAuthorize(PDDoc doc, PDPerms wanted, void* authData);
/* Lets the handler obtain something to authorise with. False if it cannot, or there is none. */
VERN_API KSBool PDDocGetAuthData(PDDoc doc, PDPerms wanted, void** authData);
/* What the handler made of the encryption dictionary, or null. It stays the document's. */
VERN_API void* PDDocGetSecurityData(PDDoc doc);

/* The security data of the Standard handler. */
typedef struct PDStdSecurityData {
    uint32_t size;
    KSBool hasUserPassword; /* the empty one does not open the document */
    char userPassword[256]; /* once known: padded to 32 bytes */
    KSBool hasOwnerPassword;
    char ownerPassword[256];
    PDPerms perms;
    uint32_t revision; /* 2; or 0 and 1, the older kinds with an integer and a string as Perms */
} PDStdSecurityData;

/* ---- Handlers ---- */

/* Only `authorize` is required. Security data comes from KSmalloc and becomes the document's, which clears it before
 * freeing it. */
typedef struct PDCryptHandler {
    uint32_t size; /* of this record */
    /* Answers the permissions granted. The first call, on opening, has no `authData`. */
    PDPerms (*authorize)(PDDoc doc, void* authData, PDPerms wanted);
    void (*reserved1)(void);
    KSBool (*getAuthData)(PDDoc doc, PDPerms wanted, void** authData);
    /* From the encryption dictionary; from nothing if that is the null object. */
    void* (*newSecurityData)(PDDoc doc, OvoObj encryptDict);
    void (*validateSecurityData)(PDDoc doc, void* securityData);
    /* May choose another handler and other data. Answers false to leave both alone. */
    KSBool (*updateSecurityData)(PDDoc doc, KSAtom* filter, void** securityData);
    /* Gives the key that decrypts the document. The library copies it; it stays the handler's. */
    void (*newCryptData)(PDDoc doc, uint8_t** key, uint32_t* keyLength);
    void (*reserved2)(void);
    int32_t (*getSecurityInfo)(PDDoc doc, uint32_t* info);
} PDCryptHandler;

/* Offers a handler for documents with this Filter, until PDShutdown; the record is not copied. "Standard" takes the
 * place of the library's own. Raises for a wrong size, and when either name is taken. */
VERN_API void PDRegisterCryptHandler(const PDCryptHandler* handler, const char* filter, const char* userName);
/* Calls `proc` for each registered handler, newest first, until it answers false. A null `proc` raises the bad-argument
 * error. */
typedef KSBool (*PDCryptHandlerEnumProc)(KSAtom filter, void* clientData);
VERN_API void PDEnumCryptHandlers(PDCryptHandlerEnumProc proc, void* clientData);
/* The name that a registered handler shows to the user, or "". The library owns it. */
VERN_API const char* PDCryptHandlerGetUserName(KSAtom filter);

/* ---- The security that a save would use. This edition does not save, and only keeps the choice. Changing it needs
 * kPDPermSecure. ---- */

/* The chosen handler, or KSAtomNull. At first it is the one that opened the document. */
VERN_API KSAtom PDDocGetNewCryptHandler(PDDoc doc);
/* Chooses a handler, with fresh data, or none. Raises for one that is not registered. */
VERN_API void PDDocSetNewCryptHandler(PDDoc doc, KSAtom filter);
/* The chosen data, which stays the document's. */
VERN_API void* PDDocGetNewSecurityData(PDDoc doc);
/* Fresh data from the chosen handler, which the caller frees or hands to the next function. Raises without one. */
VERN_API void* PDDocNewSecurityData(PDDoc doc);
/* Shows `securityData` to the chosen handler and takes it over. Raises without a handler. */
VERN_API void PDDocSetNewSecurityData(PDDoc doc, void* securityData);
/* Lets the chosen handler change the choice, and answers whether it did. */
VERN_API KSBool PDDocUpdateSecurity(PDDoc doc);
/* Goes back to the handler and data that opened the document. Needs no permission. */
VERN_API void PDDocRevertSecurity(PDDoc doc);
/* Answers what the chosen handler's `getSecurityInfo` does; without one, stores 0xFFFC and answers 0. */
VERN_API int32_t PDDocGetNewSecurityInfo(PDDoc doc, uint32_t* info);

VERN_END_C

#endif
