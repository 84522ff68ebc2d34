/*
 * Sending fonts to a PostScript printer. One job runs at a time, and remembers what the printer has. Outside a job
 * every function answers 0. Names are compared by their first 63 characters.
 */
#ifndef VERN_FONTS_DOWNLOAD_H
#define VERN_FONTS_DOWNLOAD_H

#include <vern/surface.h>

VERN_BEGIN_C

/* Begins a job on a context from VernPrinterDCCreate, and learns which fonts reside there. False without memory. */
VERN_API KSBool WFBeginFontDownloading(HDC printer);
/* Ends the job, if there is one. Answers true. */
VERN_API KSBool WFEndFontDownloading(void);

/*
 * Sees that the printer has the font, which is bound first; that may raise. The printer then knows it by its alias, if
 * it has one, or else by its name. With a `kind` of Type1, a resident font is taken only under the very same PostScript
 * name. Type 3 fonts travel with their pages, so nothing is sent for them. False when the font could not be sent.
 */
VERN_API KSBool WFDownloadPostScriptFont(PDFont font, KSAtom kind);

enum {
    kWFEncodingByName, /* the printer's font has the glyphs that the PDF font's encoding names */
    kWFEncodingNative, /* it has the right encoding as it is */
    kWFEncodingHost    /* it has the host's encoding, to which codes must be translated */
};

/* How to reach the glyphs of a font that was downloaded: a kWFEncoding value. Binds the font, which may raise. */
VERN_API int32_t WFGetEncodingType(PDFont font);

/* Noted for a font that the printer had of its own. */
enum { kWFFontIsResident = 1 };

/* Notes that the printer has a font. False without memory. */
VERN_API KSBool WFDownloadedFontAdd(const char* name, uint16_t flags);
/* Whether a font of that name has been sent or noted. */
VERN_API KSBool WFHasFontBeenDownloaded(const char* name);
/* Forgets them all, as when the printer has been reset. */
VERN_API void WFClearDownloadedFontList(void);

/* Has the job leave the font of that name alone. False without memory. */
VERN_API KSBool WFDontDownloadPSFont(const char* name);
VERN_API KSBool WFFontShouldNotBeDownloaded(const char* name);

/* The VernFontEnumProcs by which a job lists its printer's fonts: of a family, and of a face. Both answer 1. */
VERN_API int32_t PrinterFontFamilyEnum(const VernLogFont* font, const void* metrics, uint32_t type, void* clientData);
VERN_API int32_t PrinterFontEnum(const VernLogFont* font, const void* metrics, uint32_t type, void* clientData);

VERN_END_C

#endif
