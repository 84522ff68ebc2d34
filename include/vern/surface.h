/* Windows and device contexts: the off-screen surfaces that pages are drawn on. Nothing here raises. */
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

/* Frees a device context made by VernDCCreate. Dispose of the ports made for it first. */
VERN_API void VernDCDestroy(HDC dc);

/* Gives the surface a new size and makes it white, reusing its memory where that suffices. False, with nothing
 * changed, for a bad size or without memory. Pointers to the old pixels become invalid. */
VERN_API KSBool VernDCResize(HDC dc, int32_t width, int32_t height);

/* Sets every pixel to one colour. */
VERN_API void VernDCClear(HDC dc, uint8_t red, uint8_t green, uint8_t blue);

/* The pixels themselves, not a copy. All zero for a context that has no colour pixels, such as a printer's. */
VERN_API VernPixels VernDCGetPixels(HDC dc);

VERN_END_C

#endif
