/* Drawing less than a page, or drawing it aside: single objects, and sections of a page kept as bitmaps. */
#ifndef VERN_CONTENT_PIECES_H
#define VERN_CONTENT_PIECES_H

#include <vern/content/drawing.h>

VERN_BEGIN_C

/* Draws the stream of a form or of a glyph, with its own Resources and without its Matrix. The other arguments are
 * those of PDPageDrawContents. Raises 0x40000003 unless the object belongs to an open document; since there is no page
 * to log them against, problems that a page would pass over may be raised as well. */
VERN_API void PDOvoObjDraw(OvoObj object, GFPort port, FSTextServer textServer, Fixed scale,
                           const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData);

/* The same with the arguments of PDPageDrawContentsToWindow. */
VERN_API void PDDrawOvoObjToWindow(OvoObj object, HWND window, HDC dc, KSBool noTextRaster, const FixedMatrix* matrix,
                                   const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData);

typedef struct PDBitmapSectionRec* PDBitmapSection;

/* Draws `content`, as PDContentDrawForXObject does, into a new bitmap that covers `bounds` in device space. The caller
 * destroys the section. The bitmap is made by the page cache's procedure: without one, or for inverted bounds, this
 * raises 0x40000003.
 *
 * A drawing that is cancelled, or that lacks bytes of the file, gives NULL, and one that fails raises. With `noRaise`
 * both give the section as far as it got, and set `*error`, which is otherwise 0: to 0x400a0013 if the drawing is not
 * finished, else to 0x40090003 if a mark had to be left out. */
VERN_API PDBitmapSection PDBitmapSectionCreateFromContent(PDContent content, int32_t xobjectLimit,
                                                          const FixedMatrix* matrix, const Rect16* bounds,
                                                          const FixedRect* updateRect, Fixed scale, KSBool noRaise,
                                                          KSErrorCode* error, PDCancelProc cancelProc,
                                                          void* cancelData);

/* Copies the bitmap to its bounds, moved by (x, y), in the port's user space. */
VERN_API void PDBitmapSectionDrawToPort(PDBitmapSection section, GFPort port, Fixed x, Fixed y);

/* Frees a section. Ignores NULL. */
VERN_API void PDBitmapSectionDestroy(PDBitmapSection section);

VERN_END_C

#endif
