/* File specifications, by which a document names another file: a string with a device-independent path, or a
 * dictionary that also names a file system. A null file system stands for the default one. */
#ifndef VERN_DOCUMENT_FILE_SPECS_H
#define VERN_DOCUMENT_FILE_SPECS_H

#include <vern/types.h>

VERN_BEGIN_C

/* A host's own conversions for one file system. A procedure may be null, or lie beyond `size`; it may raise. */
typedef struct PDFileSpecHandler {
    uint32_t size; /* of this record: 4 to 65535 */
    PDFileSpec (*newFromPath)(void* clientData, PDDoc doc, KSPathName path, KSPathName relativeTo);
    /* A new path; or null, to leave the conversion to the library. */
    KSPathName (*acquirePath)(void* clientData, PDFileSpec spec, KSPathName relativeTo);
} PDFileSpecHandler;

/* Starts without handlers. The host calls it once, after PDInitialize, or else it raises. */
VERN_API void PDInitFileSpecMgr(void);
/* Sets the handler of a file system, which specifications can name only from then on. The record stays the caller's
 * and must last until PDShutdown. Raises for a bad size, and while the model is not running. */
VERN_API void PDRegisterFileSpecHandler(KSFileSys fileSys, const PDFileSpecHandler* handler, void* clientData);

/* A new specification in `doc`, relative to the file `relativeTo` where there is one and that is possible. Null if the
 * path has no device-independent form. Needs the permission to edit. */
VERN_API PDFileSpec PDFileSpecNewFromKSPath(PDDoc doc, KSFileSys fileSys, KSPathName path, KSPathName relativeTo);
/* The same from a device-independent path. It is always a string: `fileSys` is ignored. */
VERN_API PDFileSpec PDFileSpecNewFromDIPath(PDDoc doc, KSFileSys fileSys, const char* diPath);

/* Whether it is a string or a dictionary. Never raises. */
VERN_API KSBool PDFileSpecIsValid(PDFileSpec spec);
/* The same value. The second raises unless it is valid. */
VERN_API OvoObj PDFileSpecGetOvoObj(PDFileSpec spec);
VERN_API PDFileSpec PDFileSpecFromOvoObj(OvoObj obj);

/* Its file system: the default one for a string; null for a dictionary that names none with a handler. */
VERN_API KSFileSys PDFileSpecGetFileSys(PDFileSpec spec);
/* A path on that file system, for KSFileSysReleasePathName; null if none can be made. */
VERN_API KSPathName PDFileSpecAcquireKSPath(PDFileSpec spec, KSPathName relativeTo);
/* Copies as much of its device-independent path as fits beside a terminator, and answers that length; writes nothing
 * if that is 0. A null buffer only asks for the length, all of it if `size` is 0. Never raises. */
VERN_API int32_t PDFileSpecGetDIPath(PDFileSpec spec, char* buffer, int32_t size);

VERN_END_C

#endif
