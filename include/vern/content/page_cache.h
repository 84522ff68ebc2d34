/* The page cache keeps bitmaps of the pages that are slow to draw, and makes them while the host is idle.
 *
 *     PDPageCacheInit(8 << 20, 2 * kFixedOne, 12, true);  PDPageCacheSetDevice(window);
 *     to show a page:   if (!PDPageCacheDrawPage(...)) draw it;  PDPageCacheNoteRenderedPage(...);
 *     when idle:        PDPageCacheDoSomething(...);
 *
 * It has at most one bitmap of a page. It forgets a document whose pages change or that closes, and PDShutdown returns
 * it to its first state. Only the two functions that start it raise. */
#ifndef VERN_CONTENT_PAGE_CACHE_H
#define VERN_CONTENT_PAGE_CACHE_H

#include <vern/content/drawing.h>
#include <vern/graphics.h>

VERN_BEGIN_C

/* ---- Starting ---- */

/* Starts the cache with the library's own bitmaps, which are like the screen's. The arguments are those of
 * PDPageCacheInitialize, PDPageCacheSetMaxScale and PDPageCacheSetSlowPagesOnly. Answers true. */
VERN_API KSBool PDPageCacheInit(int32_t maxBytes, Fixed maxScale, int32_t slowTicks, KSBool on);
/* The same as PDPageCacheFlushAll. */
VERN_API void PDPageCacheCleanup(void);

/* The phases of PDPageCacheDoSomething. */
enum { kPDPageCacheDrawing = 0, kPDPageCacheLoading = 1 };
typedef void (*PDPageCacheStatusProc)(KSBool begin, uint16_t phase);

/* Draws the page on the bitmap's port, whose matrix is set. True if the drawing is finished. */
typedef KSBool (*PDPageCacheDrawPageProc)(void* clientData, PDPage page, GFPort port, GFDevice* bitmap, void* extra,
                                          Fixed scale, PDCancelProc cancelProc, void* cancelData);
/* Makes a memory device with memory from `memory`, and answers a port on it. `*extra` is the host's to use. */
typedef GFPort (*PDPageCacheNewBitmapProc)(void* clientData, void* device, int32_t width, int32_t height,
                                           GFDevice** bitmap, void** extra, const PDMemProcs* memory);
/* Frees those that are not NULL. A device takes its descriptor and bits with it, if it still has them. */
typedef void (*PDPageCacheFreeBitmapProc)(void* clientData, GFPort port, GFDevice* bitmap, void* extra,
                                          GFBitmapDesc* descriptor, void* bits, const PDMemProcs* memory);
/* A bitmap is locked when it is made and while it is copied. False means that its pixels are lost. */
typedef KSBool (*PDPageCacheLockBitmapProc)(void* clientData, GFDevice* bitmap, void* extra);
typedef void (*PDPageCacheUnlockBitmapProc)(void* clientData, GFDevice* bitmap, void* extra);

/* Starts the cache with the host's bitmaps. It keeps up to `maxBytes`: nothing for 0, and without limit if that is
 * negative. `memory` is copied; the status, lock and unlock procedures may be NULL. Raises 2, and 0x40000003 without
 * `memory` or from inside PDPageCacheDoSomething. */
VERN_API void PDPageCacheInitialize(int32_t maxBytes, const PDMemProcs* memory, PDPageCacheStatusProc status,
                                    PDPageCacheDrawPageProc drawPage, PDPageCacheNewBitmapProc newBitmap,
                                    PDPageCacheFreeBitmapProc freeBitmap, PDPageCacheLockBitmapProc lockBitmap,
                                    PDPageCacheUnlockBitmapProc unlockBitmap, void* clientData);

/* What the bitmaps are made for; the library's own take any value but NULL. Nothing is prepared without one. Another
 * device than before empties the cache. */
VERN_API void PDPageCacheSetDevice(void* device);

/* ---- Using it ---- */

/* Tells the cache which page was just shown and in how many KSTicks, and which is likely to follow (-1 for none). A
 * bitmap of either at another scale is dropped. */
VERN_API void PDPageCacheNoteRenderedPage(PDDoc doc, int32_t pageNumber, Fixed scale, PDDoc nextDoc,
                                          int32_t nextPageNumber, Fixed nextScale, int32_t renderTicks);

/* Prepares at most one page: the current one if it was slow, and after that the next. True only if `cancelProc`, which
 * may be NULL, interrupted it. Never raises; an error in the page's content goes to its document's log. */
VERN_API KSBool PDPageCacheDoSomething(PDCancelProc cancelProc, void* cancelData);

/* Copies the page's bitmap, to the nearest pixel, to where the port's matrix would put the page. False if it did not,
 * and the host must draw the page. Never raises. A bitmap at another scale is dropped. */
VERN_API KSBool PDPageCacheDrawPage(GFPort port, PDDoc doc, int32_t pageNumber, Fixed scale);

/* Whether there is such a bitmap. One at another scale is dropped. */
VERN_API KSBool PDPageCacheIsPageCached(PDDoc doc, int32_t pageNumber, Fixed scale);

/* From now on a bitmap is placed so that its pixel (x, y) falls on the device's origin, whatever the port's matrix. */
VERN_API void PDPageCacheSetOrigin(int16_t x, int16_t y);

/* Forget one page; those of a document; all bitmaps, and the device too. */
VERN_API void PDPageCacheFlushPage(PDDoc doc, int32_t pageNumber);
VERN_API void PDPageCacheFlushDoc(PDDoc doc);
VERN_API void PDPageCacheFlushAll(void);
/* Forgets the page that was least recently used. False if there is none to spare. */
VERN_API KSBool PDPageCacheFreeSomeMem(void);

/* ---- Settings ---- */

/* Turning it off also does PDPageCacheFlushAll. */
VERN_API void PDPageCacheOn(void);
VERN_API void PDPageCacheOff(void);
VERN_API KSBool PDPageCacheIsOff(void);

/* Pages at a greater scale, at first 2, are not prepared. */
VERN_API void PDPageCacheSetMaxScale(Fixed scale);
VERN_API Fixed PDPageCacheGetMaxScale(void);

/* A page that is drawn in fewer ticks, at first 12, gets no bitmap. A change does PDPageCacheFlushAll. */
VERN_API void PDPageCacheSetSlowPagesOnly(int32_t ticks);
VERN_API int32_t PDPageCacheGetSlowPagesOnly(void);

/* Whether pages are only loaded, and not drawn; not at first. The setter answers its argument, like those below. */
VERN_API KSBool PDPageCacheSetDLOnly(KSBool on);
VERN_API KSBool PDPageCacheGetDLOnly(void);

/* ---- Settings that the cache only keeps for the host ---- */

/* Calls of the first two nest; the count never falls below 0. */
VERN_API void PDPageCacheDisable(void);
VERN_API void PDPageCacheEnable(void);
VERN_API KSBool PDPageCacheIsDisabled(void);

/* All three are on at first. */
VERN_API KSBool PDPageCacheSetMouseCancel(KSBool on);
VERN_API KSBool PDPageCacheGetMouseCancel(void);
VERN_API KSBool PDPageCacheSetNoCursorChange(KSBool on);
VERN_API KSBool PDPageCacheGetNoCursorChange(void);
VERN_API KSBool PDPageCacheSetDelayRetry(KSBool on);
VERN_API KSBool PDPageCacheGetDelayRetry(void);

VERN_END_C

#endif
