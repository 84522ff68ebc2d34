/* The object system: PDF files at the level of their syntax.
 *
 * An OvoObj is passed by value. It holds a direct scalar itself and otherwise names an object of a
 * document, which is read from the file when first needed and may leave memory again at any time.
 * The value stays good until the object is destroyed, and from then on reads as null.
 *
 * A direct string, array or dictionary belongs to at most one container. Storing it in a second
 * one, or storing an object of another document, raises the bad-container error.
 *
 * Any function that looks at an object may have to read it, and so may raise syntax, file and
 * memory errors. One that is given an object of the wrong type raises the error for the type it
 * expected. */
#ifndef VERN_OBJECTS_H
#define VERN_OBJECTS_H

#include <vern/support/geometry.h>
#include <vern/types.h>

VERN_BEGIN_C

typedef int32_t OvoObjType;
enum {
    OvoNull = 0,
    OvoInteger = 1,
    OvoFixed = 2,
    OvoBoolean = 3,
    OvoName = 4,
    OvoString = 5,
    OvoDict = 6,
    OvoArray = 7,
    OvoStream = 8
};

/* ---- Start-up and shutdown ---- */

/* Names a new temporary file: stores a file system (NULL for the default one) and a path name,
 * which the library releases. */
typedef void (*OvoTempPathProc)(KSFileSys* fileSys, KSPathName* pathName);

/* Starts the object system. Each document gets a spill file named by tempPathProc. */
VERN_API void OvoInit(OvoTempPathProc tempPathProc, int32_t maxDocStorage);
/* Disposes of the remaining documents, closes their file streams and stops the object system. */
VERN_API void OvoFinalize(void);
/* Sets how many bytes of objects each document keeps in memory; at least 100000 are kept. */
VERN_API void OvoSetMaxDocStorage(int32_t bytes);

/* ---- Documents ---- */

/* A new, empty document of version 1.1, owned by the caller. With smallPages the cross-reference
 * table is read in blocks of 1024 bytes, not 4096. Raises when 256 documents exist already or the
 * spill file cannot be made. */
VERN_API OvoDoc OvoNewDoc(KSBool smallPages);
/* Reads the structure of the PDF file in stm, which stays the caller's and must outlive doc.
 * A file whose table cannot be found is scanned if allowRebuild is set and refused otherwise.
 * For a linearized file xrefPos is its first section and lazyPos the first line of its main one;
 * otherwise both are 0. After the needs-rebuild error it may be called again; after one met
 * further on, doc is good only for OvoDocDispose. */
VERN_API void OvoDocOpen(OvoDoc doc, KSStm stm, KSBool allowRebuild, int32_t xrefPos, int32_t lazyPos);
/* Frees the document, its objects and its spill file. The file stream stays open. */
VERN_API void OvoDocDispose(OvoDoc doc);
/* Does nothing: this edition does not write PDF files. */
VERN_API void OvoDocSave(OvoDoc doc);

/* The version in the file's header. */
VERN_API void OvoDocGetVersion(OvoDoc doc, uint16_t* major, uint16_t* minor);
/* Raises the minor version to minor, never lowers it, and returns minor. */
VERN_API int16_t OvoDocSetMinorVersion(OvoDoc doc, int16_t minor);
/* The file identifier, if there is one. part1 is the trailer's second ID string and part2 its
 * first; both stay the document's. Any of the pointers may be NULL. */
VERN_API KSBool OvoDocGetID(OvoDoc doc, uint8_t** part1, uint8_t** part2, uint32_t* length1, uint32_t* length2);
/* Replaces the file identifier by copies of the two parts. */
VERN_API void OvoDocSetID(OvoDoc doc, const uint8_t* part1, const uint8_t* part2, uint32_t length1, uint32_t length2);

/* The stream that objects are read from; NULL before OvoDocOpen. */
VERN_API KSStm OvoDocGetStm(OvoDoc doc);
/* Reads from now on from stm, which must hold the same bytes and stays the caller's. */
VERN_API void OvoDocSetStm(OvoDoc doc, KSStm stm);
/* The spill file, which stays the document's. */
VERN_API KSFile OvoDocGetTempFile(OvoDoc doc);

/* The trailer's Root, or null. */
VERN_API OvoObj OvoDocGetRoot(OvoDoc doc);
/* Replaces the Root. */
VERN_API void OvoDocSetRoot(OvoDoc doc, OvoObj root);
/* The trailer's Info, or null. */
VERN_API OvoObj OvoDocGetInfoDict(OvoDoc doc);
/* Replaces the Info. */
VERN_API void OvoDocSetInfoDict(OvoDoc doc, OvoObj info);
/* The trailer's Encrypt, or null. */
VERN_API OvoObj OvoDocGetEncryptDict(OvoDoc doc);
/* Names the one object whose strings are never decrypted. */
VERN_API void OvoDocSetEncryptDict(OvoDoc doc, OvoObj encrypt);

/* Whether an indirect object has been made, changed or destroyed. */
VERN_API KSBool OvoDocIsDirty(OvoDoc doc);
/* Sets or clears that mark. */
VERN_API void OvoDocSetDirty(OvoDoc doc, KSBool dirty);
/* The number of cross-reference sections; 0 after a rebuild. */
VERN_API int32_t OvoDocGetAddendaCount(OvoDoc doc);
/* Whether OvoDocOpen had to scan the file for its objects. */
VERN_API KSBool OvoDocWasRebuilt(OvoDoc doc);
/* The pointer given to OvoDocSetClientData; the document model keeps its PDDoc here. */
VERN_API void* OvoDocGetClientData(OvoDoc doc);
/* Keeps a pointer for the document's owner. */
VERN_API void OvoDocSetClientData(OvoDoc doc, void* clientData);

/* ---- Any object ---- */

/* The object's type. A destroyed object and a reference to nothing are OvoNull. */
VERN_API OvoObjType OvoObjGetType(OvoObj obj);
/* Whether the object has a number of its own in its document. */
VERN_API KSBool OvoObjIsIndirect(OvoObj obj);
/* The object number, or an internal number for a direct composite. Raises for a direct scalar. */
VERN_API int32_t OvoObjGetID(OvoObj obj);
/* The object's document. Raises for a direct scalar. */
VERN_API OvoDoc OvoObjGetDoc(OvoObj obj);
/* Whether a and b are the same object, the same direct scalar, or both null. */
VERN_API KSBool OvoObjEqual(OvoObj a, OvoObj b);
/* A hash of the object's identity. */
VERN_API uint32_t OvoObjHash(OvoObj obj);
/* Whether any of the four bits kept for the client is set. Raises for a direct scalar. */
VERN_API KSBool OvoObjGetClientFlag(OvoObj obj);
/* Keeps the low four bits of flag with the object. Raises for a direct scalar. */
VERN_API void OvoObjSetClientFlag(OvoObj obj, uint16_t flag);

/* Gets (key, value) of a dictionary, (element, null) of an array or (dictionary, null) of a
 * stream, and answers false to stop. */
typedef KSBool (*OvoObjEnumProc)(OvoObj obj, OvoObj value, void* clientData);
/* Calls proc for each thing that obj holds. False if proc stopped it. */
VERN_API KSBool OvoObjEnum(OvoObj obj, OvoObjEnumProc proc, void* clientData);

/* Destroys obj alone. What it held lives on, free to be stored elsewhere. */
VERN_API void OvoObjDestroy(OvoObj obj);
/* Destroys obj and all it leads to, indirect objects included, down to eleven levels. */
VERN_API void OvoObjDestroyTree(OvoObj obj);
/* Lets obj and its direct parts leave memory now. Never raises. */
VERN_API void OvoObjUnload(OvoObj obj);
/* The same as OvoObjUnload. */
VERN_API void OvoObjUnloadTree(OvoObj obj);

/* ---- Scalars and strings ---- */

/* The null object. */
VERN_API OvoObj OvoNewNull(void);
/* An integer. Like the next three, it needs doc only when indirect. */
VERN_API OvoObj OvoNewInteger(OvoDoc doc, KSBool indirect, int32_t value);
/* A real number. */
VERN_API OvoObj OvoNewFixed(OvoDoc doc, KSBool indirect, Fixed value);
/* A boolean. */
VERN_API OvoObj OvoNewBoolean(OvoDoc doc, KSBool indirect, KSBool value);
/* A name. */
VERN_API OvoObj OvoNewName(OvoDoc doc, KSBool indirect, KSAtom name);
/* A string holding a copy of bytes, or zeros if that is NULL. Raises above 65535 bytes. */
VERN_API OvoObj OvoNewString(OvoDoc doc, KSBool indirect, const char* bytes, uint32_t length);

/* An integer, or a real number rounded. */
VERN_API int32_t OvoIntegerValue(OvoObj obj);
/* A real number, or an integer as one; an integer beyond 16 bits stops at the nearest end of the range. */
VERN_API Fixed OvoFixedValue(OvoObj obj);
/* A boolean's value. */
VERN_API KSBool OvoBooleanValue(OvoObj obj);
/* A name's atom. */
VERN_API KSAtom OvoNameValue(OvoObj obj);
/* A name's text, without the slash. It lives as long as the atom table. */
VERN_API const char* OvoNameString(OvoObj obj);
/* A string's bytes, followed by a zero; length may be NULL. The bytes stay the library's: copy
 * them before the next call that may allocate. */
VERN_API char* OvoStringValue(OvoObj obj, uint32_t* length);
/* Changes an indirect integer in place. Raises for a direct one. */
VERN_API void OvoChangeIntegerValue(OvoObj obj, int32_t value);

/* ---- Arrays. They can be made to hold up to 32766 elements. ---- */

/* An empty array with room for capacity elements; 0 or less leaves the choice to the library. */
VERN_API OvoObj OvoNewArray(OvoDoc doc, KSBool indirect, int32_t capacity);
/* The number of elements. */
VERN_API int32_t OvoArrayLength(OvoObj array);
/* The element at index, or null when there is none. */
VERN_API OvoObj OvoArrayGet(OvoObj array, int32_t index);
/* Stores value at index, filling any gap with nulls. Raises for a negative index. */
VERN_API void OvoArrayPut(OvoObj array, int32_t index, OvoObj value);
/* Inserts value before index; at the nearer end if index lies outside the array. */
VERN_API void OvoArrayInsert(OvoObj array, int32_t index, OvoObj value);
/* Takes out the first element equal to value, without destroying it. */
VERN_API void OvoArrayRemove(OvoObj array, OvoObj value);
/* The index of the first element equal to value, or -1. */
VERN_API int32_t OvoArrayFind(OvoObj array, OvoObj value);
/* Pads the array with nulls or cuts it short. What is cut off cannot be stored elsewhere. */
VERN_API void OvoArraySetLength(OvoObj array, int32_t length);
/* Converts the first count elements, or as many as there are, as OvoFixedValue does. A null `out` raises the
 * bad-argument error. */
VERN_API void OvoArrayToFixedVec(OvoObj array, Fixed* out, int32_t count);

/* ---- Dictionaries. They can be made to hold up to 16383 pairs. A stream stands for its own. ---- */

/* An empty dictionary with room for capacity pairs; 0 or less leaves the choice to the library. */
VERN_API OvoObj OvoNewDict(OvoDoc doc, KSBool indirect, int32_t capacity);
/* The value under key, or null. */
VERN_API OvoObj OvoDictGet(OvoObj dict, KSAtom key);
/* Whether there is a value other than null under key. */
VERN_API KSBool OvoDictKnown(OvoObj dict, KSAtom key);
/* Stores value under key. A value that it replaces is not destroyed. */
VERN_API void OvoDictPut(OvoObj dict, KSAtom key, OvoObj value);
/* Takes out the pair, without destroying the value. The last pair moves into its place. */
VERN_API void OvoDictRemove(OvoObj dict, KSAtom key);
/* Replaces the value under key by null, so that it can be stored elsewhere. */
VERN_API void OvoDictUnhook(OvoObj dict, KSAtom key);
/* The string under key, as OvoStringValue gives it; NULL and 0 if dict or the string is not one. */
VERN_API char* OvoDictGetInfoEntry(OvoObj dict, const char* key, uint32_t* length);
/* Stores a new direct string under key. */
VERN_API void OvoDictSetInfoEntry(OvoObj dict, const char* key, const char* bytes, uint32_t length);
/* Reads the array [left bottom right top] under key; all zeros if there is none. */
VERN_API void OvoDictGetRect(OvoObj dict, KSAtom key, FixedRect* rect);
/* Stores such an array, rounded to integers. */
VERN_API void OvoDictPutRect(OvoDoc doc, OvoObj dict, KSAtom key, const FixedRect* rect);

/* ---- Streams ---- */

typedef uint16_t OvoStreamOpenMode;
enum {
    OvoOpenRaw = 0,        /* as stored */
    OvoOpenUnfiltered = 1, /* decrypted */
    OvoOpenFiltered = 2    /* decrypted and decoded */
};

/* A stream, which must be indirect, with the direct dictionary dict (null for a new one). The data
 * is copied during the call from source at start, or from where source stands if start is negative.
 * If decoded is set, length bytes (all, if negative) are encoded as dict's Filter and encodeParms
 * say; otherwise dict's Length, or failing that length, counts them. Length is then put right. */
VERN_API OvoObj OvoNewStream(OvoDoc doc, KSBool indirect, KSStm source, int32_t start, KSBool decoded, OvoObj dict,
                             OvoObj encodeParms, int32_t length);
/* Replaces the data likewise, and the dictionary too unless dict is null. The dictionary must have
 * a Length. A failure leaves the stream as it was. */
VERN_API void OvoStreamSetData(OvoObj stream, KSStm source, int32_t start, KSBool decoded, OvoObj dict,
                               OvoObj encodeParms, int32_t length);
/* The stream's dictionary. */
VERN_API OvoObj OvoStreamDict(OvoObj stream);
/* The dictionary's Length. Raises if that is not a number. */
VERN_API int32_t OvoStreamLength(OvoObj stream);
/* Where the data starts in the document's file. Raises if it is not there. */
VERN_API int32_t OvoStreamPos(OvoObj stream);
/* A read stream over the data, which the caller closes before the document is disposed of. Any
 * number may be open at once. Raises for a filter that the library does not have. */
VERN_API KSStm OvoStreamOpenStm(OvoObj stream, OvoStreamOpenMode mode);
/* Reads up to max bytes of decoded data and returns their count. A null buffer raises the bad-argument error. */
VERN_API int32_t OvoStreamGetData(OvoObj stream, void* buffer, int32_t max);

/* ---- Copying ---- */

enum {
    OvoCopyAsNull = 0,         /* the copy holds null here */
    OvoCopyObject = 1,         /* the child is copied too */
    OvoCopyReplaceAndTell = 2, /* as the next, and the position procedure hears of it */
    OvoCopyReplace = 3         /* the copy holds *replacement here */
};

/* How a client steers OvoObjCopyTree. Any of the procedures may be NULL. */
typedef struct OvoObjCopyProcs {
    /* Decides about an indirect child, the index-th thing in parent. key is 0 outside a dictionary. */
    int32_t (*consult)(void* clientData, OvoObj child, OvoObj parent, KSAtom key, int32_t index, OvoObj* replacement);
    /* Hears of each copy of an indirect object, before it is filled. */
    void (*copied)(void* clientData, OvoObj source, OvoObj copy);
    /* Hears where a replacement went, once the parent is filled. index is 0 in a dictionary. */
    void (*position)(void* clientData, OvoObj parentCopy, OvoObj parentSource, KSAtom key, int32_t index);
} OvoObjCopyProcs;

/* Copies obj and all it leads to into destDoc, keeping shared objects shared and cycles cyclic.
 * procs may be NULL. After a failure the objects made so far stay in destDoc. */
VERN_API OvoObj OvoObjCopyTree(OvoObj obj, OvoDoc destDoc, const OvoObjCopyProcs* procs, void* clientData);
/* Copies obj and its direct parts; references to indirect objects become null. */
VERN_API OvoObj OvoObjCopyMe(OvoObj obj, OvoDoc destDoc);

/* ---- PostScript ---- */

/* Writes obj as a PostScript literal, following references. Of a stream only the decoded data is
 * written: in hexadecimal, or in base 85 if dataEncoding is 2 or more. Raises for an object that
 * contains itself. */
VERN_API void OvoObjWritePS(OvoObj obj, KSStm stm, int16_t dataEncoding, KSBool binaryOK);
/* Writes "N" and the object number, after a slash if asked, into a buffer of at least 10 bytes,
 * and returns the length. Raises for a direct object. */
VERN_API int32_t OvoObjGetPSName(OvoObj obj, char* buffer, KSBool withSlash);

/* ---- Encryption and filters ---- */

/* Decrypts the document from now on with up to 5 bytes of key, or not at all if key is NULL.
 * With perObjectKeys above 0, each object's key is derived from key and its number. */
VERN_API void OvoDocSetCryptData(OvoDoc doc, int32_t perObjectKeys, const uint8_t* key, int32_t length);
/* RC4 of length bytes under up to 5 bytes of key. src and dst may be the same. */
VERN_API void OvoEncryptData(const void* src, uint32_t length, void* dst, const uint8_t* key, uint32_t keyLength);
/* The inverse of OvoEncryptData. */
VERN_API void OvoDecryptData(const void* src, uint32_t length, void* dst, const uint8_t* key, uint32_t keyLength);

/* Offers a loaded module whose "_J32DCTDFilBuf" is to decode JPEG data in the library's place. */
VERN_API void PDSetJpeg32Handle(void* module);

VERN_END_C

#endif
