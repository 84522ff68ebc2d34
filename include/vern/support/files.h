/* Files, and the file systems they come from: the library's own, or one that the host supplies.
 *
 * A file system with an `mreadRequest` procedure is progressive. The library asks it for byte ranges and the host
 * hands them over with KSFilePushData whenever they arrive. A read of bytes that are still missing waits for them,
 * calling `yield`, or raises the busy error at once if the file is marked so (KSFileRaiseIfBusy).
 *
 * A null file system stands for the default one, unless stated otherwise. A null file is one that is not open: reading,
 * writing, moving or measuring it raises the invalid-file error. */
#ifndef VERN_SUPPORT_FILES_H
#define VERN_SUPPORT_FILES_H

#include <vern/types.h>

VERN_BEGIN_C

/* A file system's own handle of an open file. */
typedef void* KSMDFile;

typedef uint16_t KSFileMode;
enum { KSFileModeRead = 1, KSFileModeWrite = 2 /* and read */, KSFileModeCreate = 4 /* or truncate */ };

/* Of the answer of `getFlags`: either of these two bits marks a progressive file, whose fonts are worth caching. */
enum { KSFileFlagsProgressive = 3 };
/* Of the answer of `getStatus`. */
enum { KSFileStatusAborted = 1 };

typedef struct KSByteRange {
    int32_t offset;
    int32_t length;
} KSByteRange;

/* Reports the end of KSFileReadA or KSFileWriteA. */
typedef void (*KSAsyncDoneProc)(KSFile file, void* buffer, intptr_t word, int32_t count, int32_t bytesDone,
                                KSErrorCode error, void* clientData);

/* An asynchronous transfer. The file system fills in `bytesDone` and `error`, then calls `doneProc` once. */
typedef struct KSIOBlock {
    KSMDFile mdFile;
    void* buffer;
    intptr_t word; /* the caller's, passed through */
    int32_t count;
    int32_t bytesDone;
    KSErrorCode error;
    void* reserved1;
    void (*doneProc)(struct KSIOBlock* block);
    void* reserved2;
    KSFile file;
    KSAsyncDoneProc clientProc;
    void* clientData;
} KSIOBlock;

/* The library does not copy this record: keep it alive while it is registered or has open files. */
typedef struct KSFileSysRec {
    uint32_t size; /* of the record as the host knows it */
    KSErrorCode (*open)(KSPathName path, KSFileMode mode, KSMDFile* mdFile);
    KSErrorCode (*close)(KSMDFile mdFile);
    KSErrorCode (*flush)(KSMDFile mdFile);
    KSErrorCode (*setPos)(KSMDFile mdFile, int32_t position);
    KSErrorCode (*getPos)(KSMDFile mdFile, int32_t* position);
    KSErrorCode (*setEOF)(KSMDFile mdFile, int32_t length);
    /* A progressive file system answers a length of 0 until it knows better. */
    KSErrorCode (*getEOF)(KSMDFile mdFile, int32_t* length);
    /* These two answer the bytes transferred. The library's `itemSize` is always 1. */
    int32_t (*read)(void* buffer, int32_t itemSize, int32_t count, KSMDFile mdFile, KSErrorCode* error);
    int32_t (*write)(const void* buffer, int32_t itemSize, int32_t count, KSMDFile mdFile, KSErrorCode* error);
    KSErrorCode (*remove)(KSPathName path);
    KSErrorCode (*rename)(KSMDFile* mdFile, KSPathName oldPath, KSPathName newPath);
    KSBool (*isSameFile)(KSMDFile mdFile, KSPathName path, KSPathName otherPath);
    KSErrorCode (*getNameFromPath)(KSPathName path, char* buffer, int32_t size);
    KSPathName (*getTempPathName)(KSPathName sibling);
    KSPathName (*copyPathName)(KSPathName path);
    char* (*diPathFromPath)(KSPathName path, KSPathName relativeTo);         /* may be null */
    KSPathName (*pathFromDIPath)(const char* diPath, KSPathName relativeTo); /* may be null */
    void (*releasePathName)(KSPathName path);
    KSAtom (*getFileSysName)(void);
    uint32_t (*getStorageFreeSpace)(KSPathName path);
    KSErrorCode (*flushVolume)(KSPathName path); /* may be null */

    /* Each of the rest may be null, and counts only when `size` covers it. */
    uint32_t (*getFlags)(KSMDFile mdFile);
    KSErrorCode (*readAsync)(KSIOBlock* block);
    KSErrorCode (*writeAsync)(KSIOBlock* block);
    void (*stopIO)(KSMDFile mdFile);
    void (*yield)(KSMDFile mdFile);
    /* No range is longer than 30,000 bytes. The array is valid during the call. */
    KSErrorCode (*mreadRequest)(KSMDFile mdFile, KSFile file, const KSByteRange* ranges, int32_t count);
    uint32_t (*getStatus)(KSMDFile mdFile);
} KSFileSysRec;

/* ---- File systems ---- */

/* The library's own, named "DOS". Its paths are strings such as C:\docs\a.pdf, where C: is the machine's root.
 * A failed open or remove answers 0x400D0000 plus the value of errno. */
VERN_API KSFileSys KSGetDefaultFileSys(void);
/* A full path of the default file system for an ordinary one, for the caller to release; null without memory. */
VERN_API KSPathName KSPathFromPlatformPath(const char* platformPath);
/* Lets the file system be found by its name until KSShutdown. False when that name is taken. */
VERN_API KSBool KSFileRegisterFileSys(KSFileSys fileSys);
/* The registered file system of that name, or null. */
VERN_API KSFileSys KSFileGetFileSysByName(KSAtom name);
VERN_API KSAtom KSFileSysGetName(KSFileSys fileSys);

/* ---- Paths. The caller releases a new one through the file system that made it. ---- */

/* A new path for a temporary file, in the folder of `sibling` if that is not null; null on failure. The default
 * file system creates the file, and unless it has a sibling removes it at the latest when the process ends. */
VERN_API KSPathName KSFileSysGetTempPathName(KSFileSys fileSys, KSPathName sibling);
VERN_API KSPathName KSFileSysCopyPathName(KSFileSys fileSys, KSPathName path);
VERN_API void KSFileSysReleasePathName(KSFileSys fileSys, KSPathName path);
/* Stores the path's last component, cut to fit `size` bytes with its terminator. */
VERN_API KSErrorCode KSFileSysGetNameFromPath(KSFileSys fileSys, KSPathName path, char* buffer, int32_t size);
/* The device-independent form that documents use (/C/docs/a.pdf), relative to the file `relativeTo` where there is
 * one and that is possible. The caller frees it with KSfree. Null when the file system has no such form. */
VERN_API char* KSFileSysDIPathFromPath(KSFileSys fileSys, KSPathName path, KSPathName relativeTo);
/* The reverse: a new path, or null. The default file system answers only paths that exist. */
VERN_API KSPathName KSFileSysPathFromDIPath(KSFileSys fileSys, const char* diPath, KSPathName relativeTo);
VERN_API KSErrorCode KSFileSysRemove(KSFileSys fileSys, KSPathName path);
/* Free bytes on the path's volume; 0xFFFFFFFF when unknown or more than that. */
VERN_API uint32_t KSFileSysGetStorageFreeSpace(KSFileSys fileSys, KSPathName path);
VERN_API KSErrorCode KSFileSysFlushVolume(KSFileSys fileSys, KSPathName path);
/* Whether some open file of this file system is the one that the path names. */
VERN_API KSBool KSFileSysFileIsOpen(KSFileSys fileSys, KSPathName path);

/* Copies the first component of a device-independent path to `component`, which must have room for it, and removes
 * its backslash escapes. Answers the slash that ends the component, or null when it was the last. A null path has one
 * empty component; with a null `component` nothing is copied and the answer is null. */
VERN_API const char* ExtractPathStringComponent(const char* path, char* component);
/* The absolute device-independent `path` as seen from the folder of the file `base`. The caller frees it with KSfree;
 * null without memory, or when either is null. */
VERN_API char* MakeRelativePathString(const char* path, const char* base);

/* ---- Opening and closing. These answer the file system's error code, 0 for success. ---- */

/* Stores the file, or null on failure. The path is copied. Raises the memory error. */
VERN_API KSErrorCode KSFileSysOpenFile(KSFileSys fileSys, KSPathName path, KSFileMode mode, KSFile* file);
/* Opens the file anew, at position 0. On failure it is opened in its old mode again; if that fails too, it can only
 * be reopened or closed. */
VERN_API KSErrorCode KSFileReopen(KSFile file, KSFileMode mode);
/* The same, but leaves the file as it is unless its path can still be opened for reading. */
VERN_API KSErrorCode KSFileReopen_OLD(KSFile file, KSFileMode mode);
/* The file is gone whatever the answer. A read that was waiting on it raises the invalid-file error. */
VERN_API KSErrorCode KSFileClose(KSFile file);
/* Closes the file and, if that succeeded, deletes it. */
VERN_API KSErrorCode KSFileCloseRemove(KSFile file);
VERN_API KSErrorCode KSFileRename(KSFile file, KSPathName newPath);

/* ---- Reading and writing. These raise the file system's errors. ---- */

/* Answers the bytes read. A progressive file may also raise busy, timed-out (after 300 seconds) or aborted, and the
 * general file error for a read larger than the 4,096,000 bytes that the library keeps of such files. */
VERN_API int32_t KSFileRead(KSFile file, void* buffer, int32_t count);
/* Writes all the bytes and answers their number, or raises. */
VERN_API int32_t KSFileWrite(KSFile file, const void* buffer, int32_t count);
VERN_API void KSFileSetPos(KSFile file, int32_t position);
VERN_API int32_t KSFileGetPos(KSFile file);
VERN_API void KSFileFlush(KSFile file);
/* Sets the length. A progressive file is read directly from then on. */
VERN_API void KSFileSetEOF(KSFile file, int32_t length);
VERN_API int32_t KSFileGetEOF(KSFile file);
/* Start a transfer that ends with a call of `proc`: at once, where the file system has no asynchronous form. */
VERN_API void KSFileReadA(KSFile file, void* buffer, intptr_t word, int32_t count, KSAsyncDoneProc proc,
                          void* clientData);
VERN_API void KSFileWriteA(KSFile file, void* buffer, intptr_t word, int32_t count, KSAsyncDoneProc proc,
                           void* clientData);
/* Asks the file system to stop the file's transfers. */
VERN_API void KSFileStopIO(KSFile file);

/* ---- Progressive files. On other files these do nothing. ---- */

/* Asks for those bytes of the ranges that have neither arrived nor been asked for. Shortens, in place, ranges that
 * pass the end of the file. Raises the file system's error. */
VERN_API void KSFileMReadRequest(KSFile file, KSByteRange* ranges, int32_t count);
/* Hands over bytes, in any order, asked for or not. They are copied. Raises when they cannot be stored. */
VERN_API void KSFilePushData(KSFile file, const void* data, int32_t offset, int32_t length);
/* Forgets what has been asked for, so that bytes still missing are asked for again. */
VERN_API void KSFileClearUL(KSFile file);
/* Chooses whether a read of missing bytes raises the busy error instead of waiting. Answers the previous choice. */
VERN_API KSBool KSFileRaiseIfBusy(KSFile file, KSBool raiseIfBusy);
/* Whether a read of this file, or of any, is waiting. */
VERN_API KSBool KSFileIsBusy(KSFile file);
VERN_API KSBool KSFileIsAnyFileBusy(void);

/* Called before each `yield` (`starting` true, in order of registration) and after it (false, in reverse). */
typedef void (*KSYieldNotifyProc)(KSBool starting, void* clientData);
/* The registration lasts until it is removed, or until KSShutdown. Raises the memory error, and 0x40000003 for a null
 * `proc`. */
VERN_API void KSFileRegisterYieldNotifyProc(KSYieldNotifyProc proc, void* clientData);
/* Removes the first registration of this pair, if there is one. Raises 0x40000003 for a null `proc`. */
VERN_API void KSFileUnregisterYieldNotifyProc(KSYieldNotifyProc proc, void* clientData);

/* ---- Queries ---- */

VERN_API KSFileSys KSFileGetFileSys(KSFile file);
/* A copy of the file's path, for the caller to release. */
VERN_API KSPathName KSFileAcquirePathName(KSFile file);
/* The answer of the file system's `getFlags`; 0 without one. */
VERN_API uint32_t KSFileGetFlags(KSFile file);
/* Whether the file belongs to `fileSys` and is the one that the path names. Here a null file system never matches. */
VERN_API KSBool KSFileIsSame(KSFile file, KSPathName path, KSFileSys fileSys);
/* Stores the file system's handle and the file system, where the pointers are not null. False for an invalid file. */
VERN_API KSBool KSFileGetMDFile(KSFile file, KSMDFile* mdFile, KSFileSys* fileSys);
/* Finds the open file that has this handle. */
VERN_API KSBool KSFileFromMDFile(KSMDFile mdFile, KSFileSys fileSys, KSFile* file);

VERN_END_C

#endif
