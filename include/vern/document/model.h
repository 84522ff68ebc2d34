/* Start-up and shutdown of the document model, and the settings that hold for all documents. */
#ifndef VERN_DOCUMENT_MODEL_H
#define VERN_DOCUMENT_MODEL_H

#include <vern/support/geometry.h>

VERN_BEGIN_C

/* Starts the object system, the document model, fonts and page content. Call it after KSInitialize,
 * SetUpNotifications and RegisterFontServers. On failure it calls PDShutdown and raises. */
VERN_API void PDInitialize(void);
/* Closes every document, however often it is held, and stops what PDInitialize started, except the object system:
 * OvoFinalize and KSShutdown follow. Does nothing when the model is not running. */
VERN_API void PDShutdown(void);

/* The version of this interface, 2.2, and the tag of the build, which the library owns. */
VERN_API void PDGetVersion(uint16_t* major, uint16_t* minor);
VERN_API const char* PDGetDevelopmentVersion(void);

/* Calls `proc` for each open document, oldest first, until it answers false. */
typedef KSBool (*PDDocEnumProc)(PDDoc doc, void* clientData);
VERN_API void PDEnumDocs(PDDocEnumProc proc, void* clientData);

/* Makes a cache of up to `limit` bytes for decoded images, unless `limit` is 0 or there is one. */
VERN_API void PDInitImageCache(uint32_t limit);

/* ---- Preferences. While the model is not running they have their defaults, and setting one does nothing. ---- */

/* Text below this many pixels is drawn as gray bars. 0, the default, is never. */
VERN_API void PDPrefSetGreekLevel(uint16_t pixels);
VERN_API uint16_t PDPrefGetGreekLevel(void);
/* Text below this many pixels is smoothed. 0, the default, is never. */
VERN_API void PDPrefSetAntialiasLevel(uint16_t pixels);
VERN_API uint16_t PDPrefGetAntialiasLevel(void);
/* Whether large images are drawn, as they are by default. */
VERN_API void PDPrefSetLargeImages(KSBool draw);
VERN_API KSBool PDPrefGetLargeImages(void);

/* Which kind of font stands in for a missing one. */
enum { kPDSubstAsDescribed = 0, kPDSubstSans = 1, kPDSubstSerif = 2 };
VERN_API void PDPrefSetSubstFonts(uint32_t kind);
VERN_API uint32_t PDPrefGetSubstFonts(void);

/* Whether colours are calibrated; not by default. It stays off if a device refuses the calibration. */
VERN_API void PDPrefSetCalColor(KSBool on);
VERN_API KSBool PDPrefGetCalColor(void);

typedef struct PDChromaticity {
    Fixed x, y;
} PDChromaticity;

typedef struct PDColorCal {
    PDChromaticity white, red, green, blue;
    Fixed redGamma, greenGamma, blueGamma;
} PDColorCal;

/* Stores the display's calibration and applies it. False if it is invalid, in which case the old one stays, or if a
 * device refuses it. */
VERN_API KSBool PDPrefSetColorCal(const PDColorCal* calibration);
/* Copies the stored calibration, all zeros until there is one, and answers true. */
VERN_API KSBool PDPrefGetColorCal(PDColorCal* calibration);

/* ---- The host's character set, which is code page 1252 ---- */

/* A number that the library only keeps: 0 after start-up, and 4 while the model is not running. */
VERN_API void PDSetHostEncoding(uint16_t encoding);
VERN_API uint16_t PDGetHostEncoding(void);

/* Translate `count` bytes from and to PDFDocEncoding, in place if need be. What has no equivalent becomes a space. */
VERN_API void PDXlateToHost(const uint8_t* source, uint8_t* target, uint32_t count);
VERN_API void PDXlateToPDFDocEnc(const uint8_t* source, uint8_t* target, uint32_t count);

VERN_END_C

#endif
