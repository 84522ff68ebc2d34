/*
 * The font server binds each PDFont, on first use, to a font that can draw it. It tries, in order: an installed font
 * of that name, the embedded program, a substitute fitted to the font's widths, and the default font.
 */
#ifndef VERN_FONTS_FONT_SERVER_H
#define VERN_FONTS_FONT_SERVER_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* The server's id for the font, which is bound now if it is not yet. Type 3 fonts are never bound. May raise. */
VERN_API int32_t PDFontGetRef(PDFont font);
/* Gives the font a server id of the caller's choosing. */
VERN_API void PDFontSetRef(PDFont font, int32_t id);
/* Whether the font has a server id. */
VERN_API KSBool PDFontHaveRef(PDFont font);
/* Has the font bound afresh on its next use. */
VERN_API void PDFontClearRef(PDFont font);
/* Logs the font as missing. Unless it is a Latin text font, its characters will all be drawn as `substituteCode`. */
VERN_API void PDFontNotFound(PDFont font, uint8_t substituteCode);

/* Forgets every font and looks at the system's again. Fonts that were bound need PDFontClearRef. */
VERN_API void FSReinitialize(void);

/* How a font is being drawn. */
enum { kFSFontSubstituted = 0x1, kFSFontEmbedded = 0x2, kFSFontReencoded = 0x4 };

/*
 * Binds the font and answers its kFSFont bits. `name` receives the name of the font that stands in for it, if one
 * does; `kind` the atom Type1 or TrueType, after the server that draws it, or 0.
 */
VERN_API uint32_t FSGetFontInfo(PDFont font, char* name, int32_t size, KSAtom* kind);
/* The same, but answers 0 for a font that is not bound, and gives a subset's name without its prefix. */
VERN_API uint32_t KestFSGetFontInfo(PDFont font, char* name, int32_t size, KSAtom* kind);

enum { kFSStyleItalic = 0x1, kFSStyleBold = 0x2, kFSStyleRegular = 0x4 };

/* The server's own name for a bound font, and its kFSStyle bits. False for a font that is not bound. */
VERN_API KSBool KestFSGetPlatformFontInfo(PDFont font, char* name, int32_t size, uint32_t* style);

/* Which codes a printer expects for a downloaded font. */
enum { kFSSendFontCodes = 1, kFSNativeEncoding, kFSTranslateToHost };

/* Binds the font and answers one of the values above: kFSSendFontCodes whenever `useCodes` is set. */
VERN_API int32_t KestFSGetEncodingAction(PDFont font, KSBool useCodes);

enum { kFSDownloadDone, kFSDownloadNotSent, kFSDownloadWriteFailed, kFSDownloadNoSource, kFSDownloadUnknownFont };

/* Binds the font and sends it to the printer that `context` describes. Answers a kFSDownload value. */
VERN_API int32_t KestFSDownloadPSFont(PDFont font, void* context);

/* What the font server needs to know of its platform. Any hook may be NULL. */
typedef struct KestFSPlatSpec {
    /* Called around each string shown on a device context. */
    void (*beginShow)(void* platformData);
    void (*endShow)(void* platformData);
    /* Called around the installation of an embedded program. */
    void (*beginInstall)(void);
    void (*endInstall)(void);
    /* Look after the platform's data for a text server. `isRaster` is 1 for one without a device context. */
    void (*createTextServer)(void** platformData, void* dc, uint32_t isRaster);
    void (*resetTextServer)(void** platformData);
    void (*destroyTextServer)(void* platformData);
    /* `colorKind` is 1 to 6 for DeviceGray, DeviceRGB, DeviceCMYK, CalGray, CalRGB and Lab, else 0. */
    KSBool (*fillRect)(void* platformData, void* dc, const Rect16* rect, uint32_t colorKind, const Fixed* color);
    /* The host code that is drawn for each character of a missing symbolic font. */
    uint16_t substituteCode;
    /* The encoding index of the platform's own text. */
    int32_t nativeEncoding;
} KestFSPlatSpec;

/* Describes the platform. The record is copied. */
VERN_API void KestFSRgstPlatSpec(const KestFSPlatSpec* spec);

VERN_END_C

#endif
