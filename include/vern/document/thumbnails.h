/* Thumbnails: the small pictures that a file may carry of its pages. A function that takes a PDThumb raises the
 * bad-argument error for one that does not belong to an open document. */
#ifndef VERN_DOCUMENT_THUMBNAILS_H
#define VERN_DOCUMENT_THUMBNAILS_H

#include <vern/types.h>

VERN_BEGIN_C

/* The page's thumbnail, decoded, for PDThumbRelease; it holds the document. Null if the page has none. Raises if it
 * cannot be decoded; unless that was for want of memory or of the file's bytes, all the document's thumbnails are
 * null from then on. */
VERN_API PDThumb PDPageAcquireThumb(PDPage page);
/* Gives a thumbnail back. Null is ignored. Raises if it is not held. */
VERN_API void PDThumbRelease(PDThumb thumb);

/* Its size in samples. A null `width` or `height` raises the bad-argument error. */
VERN_API void PDThumbGetSize(PDThumb thumb, uint16_t* width, uint16_t* height);
/* Draws it from the origin of the port's user space, a unit for each sample. Answers 1, or 0 if nothing was drawn. */
VERN_API int32_t PDThumbDraw(PDThumb thumb, GFPort port);

enum { kPDThumbColorTableSize = 256 * 3 };

/* Stores 256 colours, as red, green and blue, that suit thumbnails on a display with a palette. Answers 0, and never
 * raises: given NULL it stores nothing. */
VERN_API int32_t PDThumbGetPreferredColorTable(uint8_t table[kPDThumbColorTableSize]);

VERN_END_C

#endif
