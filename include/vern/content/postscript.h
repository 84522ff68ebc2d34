/*
 * Pages as PostScript. A job is the prolog and then, for each page, its fonts (<vern/fonts/download.h>), its
 * orientation, its content and showpage. resources/prolog.ps shows what the host writes between these.
 */
#ifndef VERN_CONTENT_POSTSCRIPT_H
#define VERN_CONTENT_POSTSCRIPT_H

#include <vern/types.h>

VERN_BEGIN_C

/* The procedures that pages call, as plain text for a printer of any level. It is the library's. */
VERN_API const char* VernGetPostScriptProlog(void);

/*
 * Writes what puts the page's crop box upright and centred on paper of that size, in points. A page that would fit
 * better turned is turned. With `scaleToFit` it ends by calling AS, which the host defines, with the crop box's left,
 * bottom, right and top, and true. Raises the write error.
 */
VERN_API void PDPageEmitPSOrient(PDPage page, int16_t paperHeight, int16_t paperWidth, KSStm stm, KSBool scaleToFit);

/*
 * Writes the page for a printer of language level 1 or 2, with the forms, colour spaces and Type 3 fonts that it needs.
 * Without `binaryOK` all of it is ASCII. Raises what drawing the page would, the write error, and for a form or glyph
 * that is too large for a PostScript procedure; what was written by then is of no use.
 */
VERN_API void PDPageEmitPS(PDPage page, KSStm stm, int16_t level, KSBool binaryOK);

VERN_END_C

#endif
