/* A text server draws strings for a page: on a device context, into one-bit bitmaps, or as outlines. */
#ifndef VERN_FONTS_TEXT_SERVER_H
#define VERN_FONTS_TEXT_SERVER_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* Receives a glyph's outline. Each procedure is handed the record itself, which may begin a larger one. */
typedef struct FSOutlineProcs FSOutlineProcs;
struct FSOutlineProcs {
    KSBool (*moveTo)(FSOutlineProcs* self, const FixedPoint* to);
    KSBool (*lineTo)(FSOutlineProcs* self, const FixedPoint* to);
    KSBool (*curveTo)(FSOutlineProcs* self, const FixedPoint* control1, const FixedPoint* control2,
                      const FixedPoint* to);
    KSBool (*closePath)(FSOutlineProcs* self);
};

/* How a string lies in the clip. */
enum { kFSClipNone, kFSClipRect, kFSClipComplex };

/* What a text server draws on. */
enum { kFSTextServerDC, kFSTextServerBitmap };

/*
 * In each procedure `id` is PDFontGetRef(font), and `matrix` maps text space, one unit to the em, to the device.
 * `advances` is NULL or holds a step in text space for each code, spacing included; `fontBox`, `charSpacing`,
 * `wordSpacing` and `isArray` only inform. Those that answer a boolean answer false to leave the work to the caller.
 */
typedef struct FSTextServerRec* FSTextServer;
struct FSTextServerRec {
    /* Draws on the device context. `clip` goes with kFSClipRect and has its yMin and yMax swapped. A NULL `color`
     * is black. */
    KSBool (*showString)(FSTextServer server, int32_t id, PDFont font, const uint8_t* codes, int32_t count,
                         const FixedMatrix* matrix, const FixedRect* fontBox, Fixed charSpacing, Fixed wordSpacing,
                         KSBool isArray, const FixedPoint* advances, int32_t clipMode, const Rect16* clip,
                         KSBool isBlack, KSAtom colorSpace, const Fixed* color);
    /* ORs the glyphs into a bitmap that covers `bounds` of the device: top row first, high bit leftmost. */
    KSBool (*showToBitmap)(FSTextServer server, uint8_t* bits, const Rect16* bounds, int32_t rowBytes, int32_t id,
                           PDFont font, const uint8_t* codes, int32_t count, const FixedMatrix* matrix,
                           const FixedRect* fontBox, Fixed charSpacing, Fixed wordSpacing, KSBool isArray,
                           const FixedPoint* advances);
    /* Delivers one glyph's outline, relative to its origin. */
    KSBool (*getOutline)(FSTextServer server, int32_t id, PDFont font, uint8_t code, const FixedMatrix* matrix,
                         FSOutlineProcs* procs);
    /* Fills a box, whose yMin and yMax are swapped, if the platform has a way of its own to do so. */
    KSBool (*fillRect)(FSTextServer server, const Rect16* rect, KSAtom colorSpace, const Fixed* color);
    void (*reserved[3])(void);
    /* Answers kFSTextServerDC or kFSTextServerBitmap. */
    int32_t (*getKind)(FSTextServer server);
};

/* A new text server that draws on `dc`, or into bitmaps alone when that is NULL. NULL without memory. */
VERN_API FSTextServer FSTextServerCreateRaster(void* dc);
/* A new text server that draws into bitmaps. NULL without memory. */
VERN_API FSTextServer FSTextServerCreateBitmap(void);
/* Always NULL: this platform has no display server. */
VERN_API FSTextServer FSTextServerCreateLVR(void);
/* Puts back whatever the server has selected into its device context. */
VERN_API void FSTextServerReset(FSTextServer server);
/* Frees a text server. NULL is ignored. */
VERN_API void FSTextServerDestroy(FSTextServer server);

VERN_END_C

#endif
