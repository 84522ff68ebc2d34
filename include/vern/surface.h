/* Windows and device contexts: the off-screen surfaces that pages are drawn on, and printers. Nothing here raises: a
 * null window, context, font or name makes a call do nothing and answer 0, false or null. */
#ifndef VERN_SURFACE_H
#define VERN_SURFACE_H

#include <vern/types.h>

VERN_BEGIN_C

/* A surface's pixels: red, green and blue, a byte each; the top row first; no padding between rows. */
typedef struct VernPixels {
    uint8_t* bits;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
} VernPixels;

/* Makes a white window, 1 to 32767 pixels each way. Null for another size or without memory. */
VERN_API HWND VernWindowCreate(int32_t width, int32_t height);

/* Frees a window and its device context. Dispose of the ports made for either first. */
VERN_API void VernWindowDestroy(HWND window);

/* The device context that draws into the window. The window owns it. */
VERN_API HDC VernWindowGetDC(HWND window);

/* Makes a device context with white pixels of its own, 1 to 32767 each way. Null for another size or without memory. */
VERN_API HDC VernDCCreate(int32_t width, int32_t height);

/* Frees a context made by VernDCCreate or VernPrinterDCCreate. Dispose of the ports made for it first. */
VERN_API void VernDCDestroy(HDC dc);

/* Gives the surface a new size and makes it white, reusing its memory where that suffices. False, with nothing
 * changed, for a bad size or without memory. Pointers to the old pixels become invalid. */
VERN_API KSBool VernDCResize(HDC dc, int32_t width, int32_t height);

/* Sets every pixel to one colour. */
VERN_API void VernDCClear(HDC dc, uint8_t red, uint8_t green, uint8_t blue);

/* The pixels themselves, not a copy. All zero for a context that has no colour pixels, such as a printer's. */
VERN_API VernPixels VernDCGetPixels(HDC dc);

/* Names a typeface. */
typedef struct VernLogFont {
    char faceName[64]; /* the family's, terminated */
    int32_t weight;    /* 400 is regular, 700 bold */
    KSBool italic;
} VernLogFont;

/* What kind of face an enumeration reports: one that resides in a printer, or one of the system's TrueType fonts. */
enum { kVernDeviceFont = 0x2, kVernTrueTypeFont = 0x4 };

/* Is told of one face, and answers 0 to hear of no more. `metrics` is always null. */
typedef int32_t (*VernFontEnumProc)(const VernLogFont* font, const void* metrics, uint32_t type, void* clientData);

/* Makes the context of a PostScript printer, to which fonts can be downloaded. What is sent to it is written to
 * `stream`, which must outlive it. Null without a stream or without memory. */
VERN_API HDC VernPrinterDCCreate(KSStm stream);

/* Declares that a font resides in the printer, under that PostScript name. At first none does, so that a job carries
 * all of its fonts. False for a context that is not a printer's, or without memory. */
VERN_API KSBool VernPrinterDCAddFont(HDC dc, const VernLogFont* font, const char* postScriptName);

VERN_END_C

#endif
