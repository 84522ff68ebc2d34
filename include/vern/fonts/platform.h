/* The platform's side of the font server: its start-up, and what a host's font and printing dialogs ask of it. */
#ifndef VERN_FONTS_PLATFORM_H
#define VERN_FONTS_PLATFORM_H

#include <vern/types.h>

VERN_BEGIN_C

/* Has PDInitialize start the Type 1 engine and the TrueType server; without it no text can be drawn. Once is enough
 * for the life of the process. PDInitialize then raises the font server's FontsMissing if a font file is missing. */
VERN_API void RegisterFontServers(void);
/* The name of the font for lack of whose file PDInitialize last failed, or NULL. */
VERN_API const char* VernGetMissingFont(void);

/* ---- Profile files. One is looked for in the profile directory, then beside the library. ---- */

/* The file's path, whether or not it exists, for the caller to KSfree. NULL when memory runs out. */
VERN_API char* WFGetPrivateProfilePath(const char* fileName);
/* The number that the key's value begins with, or `fallback` when it has no value. */
VERN_API int32_t WFGetPrivateProfileInt(const char* section, const char* key, int32_t fallback, const char* fileName);
/* Copies the key's value, or else `fallback`, cut to fit; answers the length copied. A NULL `key` asks for all the
 * section's keys: each is terminated, and an empty one follows the last. */
VERN_API int32_t WFGetPrivateProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                           int32_t size, const char* fileName);

/* ---- How a font is drawn. Nothing here raises. ---- */

enum { kWFFontNameSize = 64 };
enum { kWFStyleItalic = 0x01, kWFStyleBold = 0x20, kWFStyleRegular = 0x40 };

/* The server's name for a bound font, in kWFFontNameSize bytes, and its kWFStyle bits. False if it is not bound, and
 * for a NULL font or name; a NULL `style` is not written. */
VERN_API KSBool WFGetRFXFontCharacteristics(PDFont font, char* name, uint32_t* style);
/* Whether another font stands in for this one, as is said of any that is not bound. `name`, of kWFFontNameSize bytes,
 * and `kind` are as for KestFSGetFontInfo. A NULL font answers false; NULL outputs are not written. */
VERN_API KSBool WFGetSubstitutedFont(PDFont font, void* reserved, char* name, KSAtom* kind, KSBool* embedded,
                                     KSBool* reencoded);
/* Has each loaded font of the document bound afresh on its next use, as is needed after FSReinitialize. */
VERN_API void WFResetPDDocWithFontTable(PDDoc doc);
/* Does nothing: embedded fonts go with their documents. */
VERN_API void WFTossEmbeddedFonts(void);

/* ---- The system's type manager, RFX, in whose place the library always uses its own engine ---- */

/* Both answer false. */
VERN_API KSBool WFUsingLoadableRFX(void);
VERN_API KSBool WFUsingSystemRFX(void);
/* Copies "02.001". NULL is ignored. */
VERN_API void WFGetRFXVersion(char* buffer);
/* Answers true. */
VERN_API KSBool WFMarkPrintJob(void);

/* ---- Values that are kept for the host. The library reads none of them. ---- */

enum { kWFDriverNameSize = 40 };

/* Keeps a printer driver's name, cut to fit, and a value; answers the bytes kept. NULL forgets both and answers 0. */
VERN_API int32_t WFSetDriverInfo(const char* name, uint16_t value);
/* Copies the name into `buffer`, of kWFDriverNameSize bytes, and answers that. NULL, and a value of 0, without one.
 * A NULL `buffer` answers NULL, and a NULL `value` is not written. */
VERN_API char* WFGetDriverInfo(char* buffer, uint16_t* value);

/* Sets and gets the host's word for whether it has started. */
VERN_API void WFAppIsInitialized(uint32_t value);
VERN_API uint32_t WFIsAppInitialized(void);
/* Tells the library that the host runs for the first time, which makes no difference to it. */
VERN_API void WFIsFirstLaunch(void);

/* Set, clear and get the host's note that it has rebuilt its font table. */
VERN_API void WFFontTableRebuilt(void);
VERN_API void WFDoneWithFontRebuild(void);
VERN_API KSBool WFHasFontTableBeenRebuilt(void);

/* Set and get the host's scaling value. */
VERN_API void WFSetBackdoorScaling(uint32_t value);
VERN_API uint32_t WFGetBackdoorScaling(void);

VERN_END_C

#endif
