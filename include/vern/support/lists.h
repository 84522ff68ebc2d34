/* Three containers for hosts and plug-ins: lists of records, lists of pointers, and rings of links. */
#ifndef VERN_SUPPORT_LISTS_H
#define VERN_SUPPORT_LISTS_H

#include <vern/types.h>

VERN_BEGIN_C

/* Called with each item of a list; answers whether to go on. */
typedef KSBool (*KSItemProc)(void* item, void* clientData);

/* ---- Record lists ----
 * Equal records, side by side in less than 64 KB; a pointer counts as 4 bytes against that limit. Growing to exactly
 * 64 KB raises 0x40000002, growing beyond it 0x40000004, and exhausted memory 2. Any change may move the data. */

typedef struct RecLstHeader {
    uint16_t recordSize;
    uint16_t count;
    uint16_t capacity;
    uint16_t growth;
    void* data;
    uint16_t ownerIndex; /* These two are the owner's to use. */
    uint16_t ownerKind;
} RecLstHeader, *RecLst;

/* Make an empty list, for RecLstDispose. A capacity below 1 means 4, a growth below 1 means 32; `headerSize` is not
 * used. Raise 0x40000002 without memory. */
VERN_API RecLst NewRecLst(uint16_t recordSize);
VERN_API RecLst NewSizedRecLst(uint16_t recordSize, uint16_t headerSize, int32_t capacity, int32_t growth);

/* Frees a list. Null is ignored. */
VERN_API void RecLstDispose(RecLst list);

/* Append a copy of `record` (zeros for null), or of the last record, and answer its index. Without a last record,
 * raises 0x40000003. */
VERN_API uint16_t RecLstAdd(RecLst list, const void* record);
VERN_API uint16_t RecLstDup(RecLst list);

/* Appends a pointer. Raises 0x40000003 unless the records are sizeof(void*) bytes. */
VERN_API void RecLstAppendPtr(RecLst list, void* pointer);

/* Removes a record and closes the gap. Raises 0x40000003 for an index past the end. */
VERN_API void RecLstRemove(RecLst list, uint16_t index);

/* Change the capacity: up by one step; down to the count; to nothing, which also empties the list. */
VERN_API void RecLstMoreSlots(RecLst list);
VERN_API void RecLstShrink(RecLst list);
VERN_API void RecLstFreeItems(RecLst list);

/* Sets count and capacity. New records are not cleared. */
VERN_API void RecLstSetSize(RecLst list, uint16_t count);

/* Calls `proc` with each record, and answers whether it got to the end. */
VERN_API KSBool RecLstEnum(RecLst list, KSItemProc proc, void* clientData);

/* A record list of pointers to elements that it owns and that never move. Small elements are allocated
 * `poolBlockSize` bytes at a time (1024 when below 1). The others work as their RecLst namesakes. */
VERN_API RecLst NewPooledRecLst(uint32_t elementSize, int32_t poolBlockSize);
VERN_API uint16_t PooledRecLstAddNew(RecLst list, const void* element);
VERN_API void PooledRecLstRemove(RecLst list, uint16_t index);
VERN_API void PooledRecLstDispose(RecLst list);

/* ---- Lists of pointers. The items stay the caller's. ---- */

typedef struct KSListRec* KSList;

/* Makes an empty list, for KSListDestroy, which ignores null. Raises 2. */
VERN_API KSList KSListNew(int32_t capacity);
VERN_API void KSListDestroy(KSList list);

/* The number of items; the item at an index, or null; the first index of an item, or -1. */
VERN_API int32_t KSListCount(KSList list);
VERN_API void* KSListGetNth(KSList list, int32_t index);
VERN_API int32_t KSListIndexOf(KSList list, const void* item);

/* Inserts before `index`, which is clamped to the list. Raises 2, and leaves the list as it was. */
VERN_API void KSListInsert(KSList list, int32_t index, void* item);

/* Removes the item at `index`, if there is one. */
VERN_API void KSListRemove(KSList list, int32_t index);

/* Calls `proc` with each item, and answers the one at which it stopped, or null. */
VERN_API void* KSListEnum(KSList list, KSItemProc proc, void* clientData);

/* Sorts, not stably. `compare` answers a negative number when `a` comes before `b`. */
typedef int16_t (*KSListCompareProc)(void* a, void* b, void* clientData);
VERN_API void KSListSort(KSList list, KSListCompareProc compare, void* clientData);

/* ---- Rings. Each record begins with its Link; the head is a Link alone. ---- */

typedef struct Link {
    struct Link* next;
    struct Link* prev;
} Link;

/* Make an empty ring; add a record at its end; take a record out and null its links. */
VERN_API void InitLink(Link* head);
VERN_API void InsertLink(Link* head, Link* record);
VERN_API void RemoveLink(Link* record);

/* Calls `proc` with each record, the newest first. It may remove and free the one that it is given. */
VERN_API void ListEnum(Link* head, KSItemProc proc, void* clientData);

/* Frees every record and the head with KSfree. Null is ignored. */
VERN_API void ListDestroy(Link* head);

VERN_END_C

#endif
