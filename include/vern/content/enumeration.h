/* Looking inside a page without drawing it: its resources, and its elements in the order in which they are painted.
 *
 * A monitor is a record of procedures. Its size word is not read, and a NULL slot is skipped, as is a NULL procedure
 * given alone. A procedure answers false to stop. A handle, other than a font, lasts only for the call that it was
 * given to; a function that needs a handle of another kind raises the bare code 1. A NULL handle, monitor, or record or
 * buffer to fill raises 0x40000003. Whatever would end a drawing is raised too. */
#ifndef VERN_CONTENT_ENUMERATION_H
#define VERN_CONTENT_ENUMERATION_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* An element of a page, a form or a glyph, with the graphics state in which it is painted. */
typedef struct PDGraphicRec* PDGraphic;
typedef PDGraphic PDText, PDPath, PDInlineImage;

/* An XObject among the resources. */
typedef struct PDXObjectResourceRec* PDXObject;
typedef PDXObject PDImage, PDForm;

/* The procedure that draws one glyph of a Type 3 font. */
typedef struct PDCharProcRec* PDCharProc;

/* ---- Resources ---- */

typedef KSBool (*PDPageFontProc)(PDFont font, const char* name, void* clientData);

typedef struct PDResourceEnumMonitor {
    size_t size;
    PDPageFontProc font;
    KSBool (*xobject)(PDXObject xobject, const char* name, void* clientData);
    KSBool (*procSet)(const char* name, void* clientData);
    KSBool (*colorSpace)(const char* name, void* clientData);
} PDResourceEnumMonitor;

/* Calls `proc` for each font of the page's resources; the document owns the fonts. False if it was stopped. */
VERN_API KSBool PDPageEnumFonts(PDPage page, PDPageFontProc proc, void* clientData);

/* Reads the page, then reports its resources in the order of the monitor's slots. False if it was stopped. */
VERN_API KSBool PDPageEnumResources(PDPage page, const PDResourceEnumMonitor* monitor, void* clientData);

/* The same for a form's own Resources. Its fonts are looked up by name in those of its page, which must have them.
 * True only after the last of its colour spaces, so false for a form without any. For a Resources entry that is no
 * dictionary, the answer is that entry's OvoObjType. */
VERN_API KSBool PDFormEnumResources(PDForm form, const PDResourceEnumMonitor* monitor, void* clientData);

typedef KSBool (*PDCharProcEnumProc)(const char* glyphName, PDCharProc charProc, void* clientData);

/* Calls `proc` for each glyph of a Type 3 font. False if it was stopped. Raises 1 unless the font has been handed out
 * by a resource monitor, PDTextEnum or PDTextGetState, which tell it whose resources its glyphs use. */
VERN_API KSBool PDFontEnumCharProcs(PDFont font, PDCharProcEnumProc proc, void* clientData);

/* The glyph's stream. */
VERN_API OvoObj PDCharProcGetOvoObj(PDCharProc charProc);

/* ---- Elements ---- */

typedef struct PDGraphicEnumMonitor {
    size_t size;
    KSBool (*text)(PDText text, void* clientData);
    KSBool (*path)(PDPath path, void* clientData);
    KSBool (*inlineImage)(PDInlineImage image, void* clientData); /* cannot stop the run */
    /* `name` is the XObject's own Name entry, or NULL. The elements inside a form are not reported. */
    KSBool (*xobject)(const char* name, const FixedRect* box, void* clientData);
    KSBool (*save)(void* clientData);
    KSBool (*restore)(void* clientData);
    KSBool (*glyphWidth)(Fixed wx, Fixed wy, void* clientData);        /* d0 */
    KSBool (*glyphCacheDevice)(const Fixed* values, void* clientData); /* the six numbers of d1 */
} PDGraphicEnumMonitor;

/* Reports every element of a page. */
VERN_API void PDPageEnumContents(PDPage page, const PDGraphicEnumMonitor* monitor, void* clientData);
/* Reports every element of a form, in the form's own space. One without Resources uses those of its page. */
VERN_API void PDFormEnumPaintProc(PDForm form, const PDGraphicEnumMonitor* monitor, void* clientData);
/* Reports every element of a glyph, in glyph space. */
VERN_API void PDCharProcEnum(PDCharProc charProc, const PDGraphicEnumMonitor* monitor, void* clientData);

enum { kPDMaxDashes = 10 };

typedef struct PDGraphicState {
    FixedMatrix ctm;
    Fixed fillColor[4]; /* in a device space, 0xFFFF stands for 1 */
    Fixed strokeColor[4];
    KSAtom fillSpace; /* the name of the family */
    KSAtom strokeSpace;
    Fixed flatness;
    int32_t lineJoin;
    Fixed dashPhase;
    int32_t dashCount;
    Fixed dashes[kPDMaxDashes];
    int32_t lineCap;
    Fixed lineWidth;
    Fixed miterLimit;
} PDGraphicState;

/* A box of whole units around the element, in the space of its page, form or glyph. Empty for another handle. */
VERN_API void PDGraphicGetBBox(PDGraphic graphic, FixedRect* box);
/* The matrix from the element's user space to that space. */
VERN_API void PDGraphicGetCurrentMatrix(PDGraphic graphic, FixedMatrix* matrix);
/* Raises 0x40000003 if `size` is less than that of the record. */
VERN_API void PDGraphicGetState(PDGraphic graphic, PDGraphicState* state, uint32_t size);

/* ---- Text ---- */

typedef struct PDTextState {
    PDFont font;
    Fixed charSpacing;
    Fixed wordSpacing;
    Fixed horizontalScale; /* 1.0 for 100 Tz */
    Fixed leading;         /* the step of T*, which is the operand of TL negated */
    Fixed rise;
    Fixed fontSize;
    int32_t renderMode;
    FixedMatrix textMatrix;
} PDTextState;

/* `adjustment` is the last move that a TJ array has asked for, in ems to the right. */
typedef KSBool (*PDTextEnumProc)(PDFont font, const char* bytes, int32_t length, Fixed adjustment, void* clientData);

/* Calls `proc` for each string of the element. */
VERN_API void PDTextEnum(PDText text, PDTextEnumProc proc, void* clientData);
/* Fills the first `size` bytes of `state`. Raises 0x40000003 unless they cover all that comes before the matrix. */
VERN_API void PDTextGetState(PDText text, PDTextState* state, uint32_t size);

/* ---- Paths ---- */

/* The points are as they were written, in user space. */
typedef struct PDPathEnumMonitor {
    size_t size;
    KSBool (*moveTo)(const FixedPoint* to, void* clientData);
    KSBool (*lineTo)(const FixedPoint* to, void* clientData);
    KSBool (*curveTo)(const FixedPoint* control1, const FixedPoint* control2, const FixedPoint* to, void* clientData);
    KSBool (*curveToV)(const FixedPoint* control2, const FixedPoint* to, void* clientData);
    KSBool (*curveToY)(const FixedPoint* control1, const FixedPoint* to, void* clientData);
    KSBool (*rect)(const FixedPoint* corner, const FixedPoint* size, void* clientData);
    KSBool (*closePath)(void* clientData);
} PDPathEnumMonitor;

enum { kPDPathClose = 1, kPDPathStroke = 2, kPDPathFill = 4, kPDPathEOFill = 8, kPDPathClip = 16, kPDPathEOClip = 32 };

/* Reports each segment. Stopping it also stops the enumeration that the path came from. */
VERN_API void PDPathEnum(PDPath path, const PDPathEnumMonitor* monitor, void* clientData);
/* What is done with the path: a set of the bits above. */
VERN_API uint32_t PDPathGetPaintOp(PDPath path);

/* ---- Images ---- */

typedef struct PDImageAttrs {
    int32_t width;
    int32_t height;
    int32_t bitsPerComponent;
    KSBool imageMask;
    KSBool interpolate;
    KSBool hasDecode;
    Fixed decode[8];
    KSAtom colorSpaceName; /* of the family; for an indexed image, that of its base */
    KSBool isIndexed;
    int32_t hival;
    OvoObj colorSpace;   /* the null object for an inline image */
    uint32_t dataLength; /* once decoded */
} PDImageAttrs;

/* Both raise 0x40000003 if `size` is less than that of the record. */
VERN_API void PDInlineImageGetAttrs(PDInlineImage image, PDImageAttrs* attrs, uint32_t size);
VERN_API void PDImageGetAttrs(PDImage image, PDImageAttrs* attrs, uint32_t size);

/* Copies the decoded samples. Raises 0x40000003 if they do not fit, and 2 if there was no memory to keep them. */
VERN_API void PDInlineImageGetData(PDInlineImage image, uint8_t* buffer, uint32_t size);

/* Both copy the colour table: hival + 1 entries, a byte for each component. They raise 0x40000003 if it does not fit or
 * the image is not indexed; the second raises 0x2007002a if the file's table has another size. */
VERN_API void PDInlineImageColorSpaceGetIndexLookup(PDInlineImage image, uint8_t* buffer, int32_t size);
VERN_API void PDImageColorSpaceGetIndexLookup(PDImage image, uint8_t* buffer, uint32_t size);

/* ---- XObjects. An entry of the wrong type raises the object system's error. ---- */

/* The Subtype entry. */
VERN_API KSAtom PDXObjectGetSubtype(PDXObject xobject);
/* The stream. */
VERN_API OvoObj PDXObjectGetOvoObj(PDXObject xobject);
/* The Length entry, which counts the bytes as they are stored. */
VERN_API int32_t PDXObjectGetDataLength(PDXObject xobject);

typedef KSBool (*PDXObjectDataProc)(const uint8_t* bytes, int32_t count, void* clientData);
/* Hands all of the decoded data to `proc`, whatever that answers, at most 1024 bytes at a time. */
VERN_API void PDXObjectGetData(PDXObject xobject, PDXObjectDataProc proc, void* clientData);

typedef KSBool (*PDXObjectFilterProc)(const char* filter, OvoObj decodeParms, void* clientData);
/* Calls `proc` for each filter, in the order of decoding. */
VERN_API void PDXObjectEnumFilters(PDXObject xobject, PDXObjectFilterProc proc, void* clientData);

/* A form's entries of these names. An absent FormType is 1, an absent Matrix the identity, an absent XUID null. */
VERN_API int32_t PDFormGetFormType(PDForm form);
VERN_API void PDFormGetBBox(PDForm form, FixedRect* box);
VERN_API void PDFormGetMatrix(PDForm form, FixedMatrix* matrix);
VERN_API OvoObj PDFormGetXUIDOvoObj(PDForm form);

VERN_END_C

#endif
