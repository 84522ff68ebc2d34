/* Pages, which count from 0. */
#ifndef VERN_DOCUMENT_PAGE_H
#define VERN_DOCUMENT_PAGE_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* A page, for PDPageRelease. Waits for the bytes of a progressive file. Raises for a number outside the document and
 * for an aborted transfer; a page that cannot be read is handed out all the same (see PDPageGetError). */
VERN_API PDPage PDDocAcquirePage(PDDoc doc, int32_t number);
/* Gives a page back. Null is ignored. Raises if the page is not held. */
VERN_API void PDPageRelease(PDPage page);
/* Raises unless the page belongs to an open document. */
VERN_API void PDPageValidate(PDPage page);

/* Why the page is drawn blank: it is missing or damaged, its size lies outside 72 to 3240 points, or its bytes did not
 * come in time, in which case the next PDDocAcquirePage tries again. Or why it is not whole: an image or a form on it
 * uses a filter that the library does not have; that is found when it is drawn, and the page is still drawn, and its
 * words found, without that part. 0 for a sound page. */
VERN_API KSErrorCode PDPageGetError(PDPage page);
/* If `failed` is set, has the page drawn blank from now on. */
VERN_API void PDPageSetDrawError(PDPage page, KSBool failed);

/* Its document, which is not acquired by this; its number; its dictionary, null if that is missing. */
VERN_API PDDoc PDPageGetDoc(PDPage page);
VERN_API int32_t PDPageGetNumber(PDPage page);
VERN_API OvoObj PDPageGetOvoObj(PDPage page);
/* Its resources, its own or inherited; null if it has none. */
VERN_API OvoObj PDPageGetOvoResources(PDPage page);

/* Three names for the number of the page that has this dictionary; -1 for null. Raises for a damaged page tree. */
VERN_API int32_t PDPageNumFromOvoObj(OvoObj dict);
VERN_API int32_t PDOvoObjToPageNum(OvoObj dict);
VERN_API int32_t PageTreeGetPageObjNum(OvoObj dict);

/* ---- Geometry. Boxes are rounded to whole points. ---- */

/* Degrees clockwise, from 0 to 359. */
VERN_API int16_t PDPageGetRotate(PDPage page);
/* The paper, and the part of it that is shown. */
VERN_API void PDPageGetMediaBox(PDPage page, FixedRect* box);
VERN_API void PDPageGetCropBox(PDPage page, FixedRect* box);
/* The box of the page's marks, for which its content may have to be parsed; failing that, the crop box. */
VERN_API void PDPageGetBBox(PDPage page, FixedRect* box);
/* The size of the crop box, once rotated. */
VERN_API void PDPageGetSize(PDPage page, Fixed* width, Fixed* height);
/* From user space to the rotated crop box, with the origin at its lower left corner. */
VERN_API void PDPageGetDefaultMatrix(PDPage page, FixedMatrix* matrix);
/* The same with the origin at the upper left corner, and y growing downward. */
VERN_API void PDPageGetFlippedMatrix(PDPage page, FixedMatrix* matrix);

/* This edition keeps no largest page size: the first answers 0 and the second does nothing. */
VERN_API int16_t PDDocGetMaxPageSize(void);
VERN_API void PDDocUpdateMaxPageSize(void);

/* ---- Edits. They need the permission to edit, and broadcast PDDocDidChangePages if they change anything. ---- */

/* The change that the notification reports. */
enum {
    kPDPagesInserted = 0,
    kPDPagesDeleted = 1,
    kPDResourceAdded = 6,
    kPDResourcesRemoved = 7,
    kPDContentsAdded = 8,
    kPDContentsRemoved = 9
};

/* Stores `resource` under `name` in a category such as "Font". A page with inherited resources first gets its own. */
VERN_API void PDPageAddOvoResource(PDPage page, const char* category, const char* name, OvoObj resource);
/* Take one, or all, of the page's own resources out, without destroying them. */
VERN_API void PDPageRemoveOvoResource(PDPage page, const char* category, const char* name);
VERN_API void PDPageRemoveAllOvoResources(PDPage page);
/* Replace the page's Contents, or take them out, without destroying the old ones. */
VERN_API void PDPageAddOvoContents(PDPage page, OvoObj contents);
VERN_API void PDPageRemoveOvoContents(PDPage page);

/* Announce that the caller has changed the page's content, so that it is parsed anew. The first broadcasts 1 as
 * `flags`. Neither raises. */
VERN_API void PDPageNotifyContentsDidChange(PDPage page);
VERN_API void PDPageNotifyContentsDidChangeEx(PDPage page, int32_t flags);

VERN_END_C

#endif
