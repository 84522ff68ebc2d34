/* Drawing pages. Rectangles are in the page's own space, and the port's matrix places that on the device.
 *
 * What is wrong with a page but can be passed over goes to its document's error log. Anything else ends the drawing and
 * is raised. A page whose Contents entry cannot be read is drawn white; PDPageGetError says why. */
#ifndef VERN_CONTENT_DRAWING_H
#define VERN_CONTENT_DRAWING_H

#include <vern/fonts/text_server.h>
#include <vern/support/geometry.h>

VERN_BEGIN_C

/* Asked about twice a second, and between the bands of a large image. True ends the drawing. */
typedef KSBool (*PDCancelProc)(void* clientData);

typedef uint32_t PDDrawOptions;
enum {
    kPDDrawEraseFirst = 1,    /* paint the crop box white before the first mark */
    kPDDrawSkipXObjects = 4,  /* leave out images and forms, to be drawn later with... */
    kPDDrawOnlyXObjects = 8,  /* ...these, and whatever lies over them */
    kPDDrawForPageCache = 16, /* overrides the two above, and keeps decoded images out of the image cache */
    kPDDrawStopWhenBusy = 32  /* return, in place of waiting, at bytes of the file that have not arrived */
};

/* Draws a whole page into `window` through `dc`, or into `dc` alone when `window` is NULL. `matrix` maps the page to
 * pixels. What lies outside `updateRect`, if that is given, may be left out. With `noTextRaster` there is no text
 * server, and only Type 3 text shows. Raises when no port can be made. */
VERN_API void PDPageDrawContentsToWindow(PDPage page, HWND window, HDC dc, KSBool noTextRaster,
                                         const FixedMatrix* matrix, const FixedRect* updateRect,
                                         PDCancelProc cancelProc, void* cancelData);

/* Draws a whole page on a port, which is left as it was found. `scale` is the pixels to a point. Without a text server
 * only Type 3 text shows; `updateRect` and `cancelProc` may be NULL. A NULL port raises the bad-argument error, here
 * and wherever a port is taken. */
VERN_API void PDPageDrawContents(PDPage page, GFPort port, FSTextServer textServer, Fixed scale, PDDrawOptions options,
                                 const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData);

/* Whether the last of those two was cancelled. True for NULL. */
VERN_API KSBool PDPageWasCancelled(PDPage page);

/* ---- A page's parsed content, for drawing a little at a time ---- */

/* The page's content, or a private one while somebody else holds that. Release it before the page. */
VERN_API PDContent PDPageAcquireContent(PDPage page);
/* Ignores NULL. Raises for a content that is not held. */
VERN_API void PDContentRelease(PDContent content);

/* Draws with the text highlights of the page's annotations, and answers whether the drawing is finished.
 *
 * A `timeBudget` of 0 draws from the beginning. Any other is a number of KSTicks: the call goes on where the last one
 * stopped, and returns when they are spent or at bytes that have not arrived. Until the drawing is finished, the port
 * holds its state and must be handed back unchanged. */
VERN_API KSBool PDContentDraw(PDContent content, GFPort port, FSTextServer textServer, Fixed scale,
                              PDDrawOptions options, int32_t timeBudget, const FixedRect* updateRect,
                              PDCancelProc cancelProc, void* cancelData);

/* The same with the highlights as they were, and without the XObjects after the one numbered `xobjectLimit` (from 0;
 * -1 for all). False also when an image was left out because its bytes have not arrived. */
VERN_API KSBool PDContentDrawForXObject(PDContent content, int32_t xobjectLimit, GFPort port, FSTextServer textServer,
                                        Fixed scale, PDDrawOptions options, int32_t timeBudget,
                                        const FixedRect* updateRect, PDCancelProc cancelProc, void* cancelData);

/* Makes the next drawing start from the beginning. */
VERN_API void PDContentResetDrawing(PDContent content);
/* Whether the last drawing was cancelled. True for NULL. */
VERN_API KSBool PDContentWasCancelled(PDContent content);
/* Whether the content has ever been run to its end. False for NULL. */
VERN_API KSBool PDContentWasDrawn(PDContent content);

/* ---- Queries. Each abandons a drawing under way, and raises what a drawing would. ---- */

/* How many times the page draws an XObject. */
VERN_API int32_t PDContentGetNumXObjects(PDContent content);
/* Fills `rects`, unless it is NULL, with the box of each, and answers their number. */
VERN_API int32_t PDContentGetXObjectRects(PDContent content, FixedRect* rects);
/* The box of one of them, counted from 0; all zeros if there is no such. */
VERN_API void PDContentGetXObjectRect(PDContent content, int32_t index, FixedRect* rect);
/* Fills `rects`, unless it is NULL, with the box of each string shown in `font`, and answers their number. */
VERN_API int32_t PDContentGetTextRectsForFont(PDContent content, PDFont font, FixedRect* rects);

VERN_END_C

#endif
