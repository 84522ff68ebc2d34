/* Font programs carried by a document. */
#ifndef VERN_FONTS_EMBEDDED_H
#define VERN_FONTS_EMBEDDED_H

#include <vern/types.h>

VERN_BEGIN_C

/* The segments of a font program, numbered as in PFB files. */
enum { kPDFontSegmentText = 1, kPDFontSegmentBinary, kPDFontSegmentEnd };

/* Receives a font program. An answer of false ends the extraction with an error. */
typedef struct PDFontExtractProcs {
    uint32_t size;
    KSBool (*begin)(void* clientData);               /* may be NULL */
    void (*end)(KSBool succeeded, void* clientData); /* may be NULL */
    /* NULL data opens a segment and announces its length; its bytes follow in later calls. */
    KSBool (*write)(int32_t kind, const void* data, int32_t length, void* clientData);
} PDFontExtractProcs;

/* Whether the font's descriptor has a /FontFile or /FontFile2 stream. Checked. */
VERN_API KSBool PDFontIsEmbedded(PDFont font);
/* Whether /BaseFont begins with six capitals and a plus sign. */
VERN_API KSBool PDFontIsSubset(PDFont font);

/*
 * Delivers the program of a Type 1 or TrueType font, and keeps a copy in the disk cache unless the font is a subset or
 * the document is encrypted. A failure is logged with the document and raised. Checked.
 */
VERN_API void PDFontExtractEmbeddedFont(PDFont font, const PDFontExtractProcs* procs, void* clientData);
/* Whether an extraction has succeeded. */
VERN_API KSBool PDFontWasExtracted(PDFont font);

VERN_END_C

#endif
