/* A cache on disk that outlives the process. The engine keeps the programs of embedded fonts in it, if the host
 * starts it. An entry is a file, found by a key of any bytes, with a text of attributes. None of these raises: a cache
 * that cannot be read is empty, and a null key, stream or entry stores and finds nothing. */
#ifndef VERN_SUPPORT_DISK_CACHE_H
#define VERN_SUPPORT_DISK_CACHE_H

#include <vern/types.h>

VERN_BEGIN_C

typedef struct PCacheEntryRec* PCacheEntry;

/* Starts the cache. `folder` is the platform path of the folder that holds the index; both are copied. When the entries
 * take more than `maxBytes`, the least recently used go. Without a path or a folder there is no cache. */
VERN_API void PCacheInit(KSFileSys fileSys, KSPathName indexPath, const char* folder, int32_t maxBytes);

/* Writes the index and stops the cache. */
VERN_API void PCacheShutdown(void);

/* Stores the rest of `stm` under a key, in ASCII85 if `encode` is set, and answers whether it could. Null attributes
 * are empty. */
VERN_API KSBool PCacheAddStream(const void* key, int32_t keyLength, const char* attributes, KSStm stm, KSBool encode);

/* Look a key up, which counts as a use. The second answers a copy for PCacheEntryDestroy, or null. */
VERN_API KSBool PCacheIsKeyInCache(const void* key, int32_t keyLength);
VERN_API PCacheEntry PCacheGetEntry(const void* key, int32_t keyLength);
VERN_API void PCacheEntryDestroy(PCacheEntry entry);

/* The path of an entry's file, to be released through `*fileSys`; null without memory, or without `fileSys`. */
VERN_API KSPathName PCacheEntryGetPathName(PCacheEntry entry, KSFileSys* fileSys);

/* Copies as much of the attributes as fits, and answers their whole length. A null entry has none; a null buffer asks
 * for the length alone. */
VERN_API int32_t PCacheEntryGetAttrs(PCacheEntry entry, char* buffer, int32_t size);

/* Deletes every entry. Answers 0, or the error that stopped it. */
VERN_API KSErrorCode PCacheRemoveAll(void);

VERN_END_C

#endif
