/* Article threads, and their beads: the ring of rectangles through which an article is read.
 *
 * A handle is the thread's or the bead's dictionary, and is good while the document is open. */
#ifndef VERN_DOCUMENT_THREADS_H
#define VERN_DOCUMENT_THREADS_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* ---- Threads ---- */

/* The number of threads, and one of them. Neither raises: they answer 0 and null. */
VERN_API int32_t PDDocGetNumThreads(PDDoc doc);
VERN_API PDThread PDDocGetThread(PDDoc doc, int32_t index);
/* The index of a thread, or -1. Raises if it, or one before it, is not valid. */
VERN_API int32_t PDDocGetThreadIndex(PDDoc doc, PDThread thread);

/* Whether it is a dictionary. Never raises. */
VERN_API KSBool PDThreadIsValid(PDThread thread);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDThreadGetOvoObj(PDThread thread);
VERN_API PDThread PDThreadFromOvoObj(OvoObj obj);
/* Whether the two are one object. Like the next two, raises for a thread that is not valid. */
VERN_API KSBool PDThreadEqual(PDThread thread, PDThread other);
/* Its first bead, or null. */
VERN_API PDBead PDThreadGetFirstBead(PDThread thread);
/* The number of its beads; of a broken ring, those that can be reached from the first. */
VERN_API int32_t PDThreadGetNumBeads(PDThread thread);
/* Copies its Title, Author or the like, as PDGetInfo does. */
VERN_API int32_t PDThreadGetInfo(PDThread thread, const char* key, char* buffer, uint32_t size);

/* ---- Beads ---- */

/* Whether it is a dictionary with a rectangle. Never raises. */
VERN_API KSBool PDBeadIsValid(PDBead bead);
/* The same value if it is valid. If not, the first answers null and the second raises. */
VERN_API OvoObj PDBeadGetOvoObj(PDBead bead);
VERN_API PDBead PDBeadFromOvoObj(OvoObj obj);
/* Whether the two are one object. */
VERN_API KSBool PDBeadEqual(PDBead bead, PDBead other);

/* Its neighbours in the ring; null for null. */
VERN_API PDBead PDBeadGetNext(PDBead bead);
VERN_API PDBead PDBeadGetPrev(PDBead bead);
/* Its place on its page; all zeros if it has none. */
VERN_API void PDBeadGetRect(PDBead bead, FixedRect* rect);
/* Its thread; null if no bead of the ring names one. Raises if the ring breaks off before one does. */
VERN_API PDThread PDBeadGetThread(PDBead bead);
/* How many beads come before it; -1 if the thread's first bead does not lead to it. Raises if it has no thread. */
VERN_API int32_t PDBeadGetIndex(PDBead bead);
/* Its page, for PDPageRelease. Never raises: it answers null. */
VERN_API PDPage PDBeadAcquirePage(PDBead bead, PDDoc doc);

/* ---- The beads of a page ---- */

/* The number that the page lists, and one of them. Neither raises: they answer 0 and null. */
VERN_API int32_t PDPageGetNumBeads(PDPage page);
VERN_API PDBead PDPageGetBead(PDPage page, int32_t index);
/* Whether the pages lack those lists, judging by the document's very first bead. Raises for an aborted transfer. */
VERN_API KSBool PDDocNeedUpdatePageRefsToBeads(PDDoc doc);
/* Appends every bead to its page's list, whether or not it is there already. Never raises. */
VERN_API void PDDocCreateAllPageRefsToBeads(PDDoc doc);

VERN_END_C

#endif
