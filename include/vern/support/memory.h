/* The heap, the callbacks that give memory back under pressure, and pools of small records. */
#ifndef VERN_SUPPORT_MEMORY_H
#define VERN_SUPPORT_MEMORY_H

#include <vern/types.h>

VERN_BEGIN_C

/* Answer a block for KSfree, or null. When the heap has none, the memory callbacks are asked, and if one of them
 * releases something the heap is tried once more. KScalloc clears the block. */
VERN_API void* KSmalloc(size_t size);
VERN_API void* KScalloc(size_t count, size_t size);

/* Resizes a block; on failure answers null and leaves it as it was. A null block allocates; a size of 0 frees. */
VERN_API void* KSrealloc(void* block, size_t size);

/* The same three, raising 2 where they would answer null. KSSureRealloc is for sizes above 0. */
VERN_API void* KSSureMalloc(size_t size);
VERN_API void* KSSureCalloc(size_t count, size_t size);
VERN_API void* KSSureRealloc(void* block, size_t size);

/* Frees a block from any of the above. Null is ignored. */
VERN_API void KSfree(void* block);

/* Copy a string into a block for KSfree. Without memory the first answers null and the second raises 2. A null
 * string: the first answers null, the second raises 0x40000003. */
VERN_API char* KSallocstrcpy(const char* text);
VERN_API char* KSSureAllocstrcpy(const char* text);

/* The bytes left of the memory budget (see VernSetMemoryBudget). */
VERN_API uint32_t KSMemAvail(void);

/* What a memory callback is asked for, when it is not a number of bytes. */
enum { kMemReleaseSome = 0, kMemReleaseAll = -1 };

/* Answers whether it released anything. What it raises is dropped. */
typedef KSBool (*MemClientProc)(int32_t amount, void* clientData);
typedef struct MemClientCallbackRec* MemClientCallback;

/* Registers a memory callback. Higher priorities are asked first, equal ones in order of registration. Raises 2, and
 * 0x40000003 for a null `proc`. */
VERN_API MemClientCallback MemRegisterClientCallback(MemClientProc proc, void* clientData, uint32_t priority);

/* Removes the first registration of `proc` with `clientData`, if there is one. */
VERN_API void MemUnregisterClientCallback(MemClientProc proc, void* clientData);

/* Asks the callbacks in turn until one releases something, and answers whether one did. False from within one. */
VERN_API KSBool MemInvokeClientCallbacks(int32_t amount);

/* A query for plug-ins. kKSDebugPurge releases all that can be released and answers 0; selector 6 answers 1, the
 * others from 2 to 14 answer -1, and any other 0. */
enum { kKSDebugPurge = 12 };
VERN_API int32_t KSDebug(int32_t selector);

typedef struct OsPoolRec* OsPool;

typedef struct OsPoolStatus {
    int32_t elementsPerChunk;
    int32_t capacity;
    uint32_t chunkBytes;
    int32_t chunkLimit;
    int32_t spareChunks;
} OsPoolStatus;

/* Makes a pool of equal elements, for os_freePool. 0 or -1 asks for the default `perChunk` and for no `maxElements`;
 * `initialCount` elements are allocated at once. Raises 0x40000003 for other negative counts, and 2. */
VERN_API OsPool os_newPool(uint32_t elementSize, int32_t perChunk, int32_t maxElements, int32_t initialCount,
                           int32_t spareCount);

/* Frees a pool with all its elements. */
VERN_API void os_freePool(OsPool pool);

/* Answer an element, not cleared. At the pool's limit or without memory the first raises 2, the second answers null.
 * A null pool: the first raises 0x40000003, the second answers null. */
VERN_API void* os_newElement(OsPool pool);
VERN_API void* os_newPoolElement(OsPool pool);

/* Gives an element back; it is the next to be handed out. */
VERN_API void os_freeElement(OsPool pool, void* element);

/* Describes a pool. */
VERN_API void os_poolStatus(OsPool pool, OsPoolStatus* status);

VERN_END_C

#endif
