/* Ports and devices of the graphics library, KESTGF32: what a host needs to make the port that a drawing function
 * takes, and to place the drawing on it. Nothing here raises: a null port, device, walk, matrix or rectangle makes a
 * call do nothing and answer 0, false or null. Device space counts pixels, with y growing downward. */
#ifndef VERN_GRAPHICS_H
#define VERN_GRAPHICS_H

#include <vern/support/geometry.h>
#include <vern/types.h>

VERN_BEGIN_C

/* An allocator. `alloc` answers null when it has nothing; neither procedure may raise. */
typedef struct PDMemProcs {
    void* (*alloc)(size_t size, void* clientData);
    void (*free)(void* block, void* clientData);
    void* clientData;
} PDMemProcs;

/* What the components of a colour or a pixel mean. */
enum { kGFGray = 0, kGFRGB = 1, kGFCMYK = 2, kGFLab = 3 };

/* Rows of samples in someone else's memory: a bitmap, an image, or one band of an image. The top row comes first, each
 * row starts on a byte, and samples are packed from the most significant bit with a pixel's components adjacent. */
typedef struct GFBitmapDesc {
    Rect16 bounds;         /* the columns and rows held */
    void* bits;            /* the first of those rows */
    int32_t rowBytes;      /* from one row to the next */
    uint16_t colorKind;    /* kGFGray...; of the lookup entries, if there are any */
    uint16_t bitsPerPixel; /* all components together, or the index alone */
    const Fixed* decode;   /* for each sample of a pixel, what its least and greatest value stand for; or null */
    uint32_t lookupCount;  /* non-zero when a pixel is an index */
    const uint8_t* lookup; /* gray: 1 byte an entry; CMYK: 4; RGB and Lab: 4, the first unused. Null: a gray ramp. */
} GFBitmapDesc;

typedef GFBitmapDesc GFImageDesc;

/* How a monitor shows colour. */
typedef struct GFDeviceCal {
    Fixed whitePoint[3];
    Fixed blackPoint[3];
    Fixed inverseGamma[3];
    Fixed matrix[9]; /* (X Y Z) times this is linear (R G B) */
} GFDeviceCal;

/* The screen, or a bitmap to draw into. The maker of a memory device owns the record, its descriptor and the bits. */
typedef struct GFDevice {
    const char* className;
    GFBitmapDesc* bitmap;    /* the pixel format and, for a memory device, the pixels */
    GFDeviceCal calibration; /* all zero: like the screen */
} GFDevice;

/* The state of a walk over devices. */
typedef struct GFDeviceEnum {
    GFDevice* next;
} GFDeviceEnum;

/* Answers a port's question by storing into `result`; true when it knew the question. */
typedef KSBool (*GFPortProc)(int32_t query, void* argument, void* result, void* clientData);

/* `result` is an HDC*: the device context through which the port's window is to be drawn. */
enum { kGFQueryDeviceContext = 0 };

/* ---- Ports. Each starts with user space equal to device space, no clip, black, and PDF's line settings. The port is
 * allocated through `memory` (null: the C heap), which is copied. Null without memory or without pixels to draw on. */

/* A port that draws into a window. */
VERN_API GFPort GFNewWindowPort(HWND window, const PDMemProcs* memory);

/* A port that draws into the pixels of a device context. */
VERN_API GFPort GFNewDCPort(HDC dc, const PDMemProcs* memory);

/* A port that draws into a memory device, which must outlive it. */
VERN_API GFPort GFNewPort(const PDMemProcs* memory, GFDevice* device);

/* Frees a port; does nothing for null. */
VERN_API void GFDisposePort(GFPort port);

/* Installs the procedure that a window's port asks for its device context whenever a drawing begins. */
VERN_API void GFSetPortProc(GFPort port, GFPortProc proc, void* clientData);

/* Opens (true) or closes (false) a drawing. Drawings nest; opening the outermost one clears the port's error. */
VERN_API void GFBeginDrawing(GFPort port, KSBool begin);

/* Non-zero when something could not be drawn for lack of memory. */
VERN_API int32_t GFGetPortError(GFPort port);

/* Saves the matrix, clip, colour and line settings. */
VERN_API void GFGSave(GFPort port);

/* Brings back what was last saved; does nothing when nothing is. */
VERN_API void GFGRestore(GFPort port);

/* Makes `matrix` act before the port's current matrix. */
VERN_API void GFConcat(GFPort port, const FixedMatrix* matrix);

/* Replaces the port's user-to-device matrix. */
VERN_API void GFSetMatrix(GFPort port, const FixedMatrix* matrix);

/* Moves the origin of user space to (x, y). */
VERN_API void GFTranslate(GFPort port, Fixed x, Fixed y);

/* ---- Devices */

/* Makes `device` draw into `bitmap`, which stays the caller's: 24-bit RGB like the screen, or 1-bit gray, where a
 * decode of {1, 0} makes set bits the ink. False for another format, or for rows shorter than the bounds. */
VERN_API KSBool GFInitMemDevice(GFDevice* device, const char* className, GFBitmapDesc* bitmap);

/* Gives a memory device other pixels or another place in device space. Its ports follow. */
VERN_API void GFSetMemDeviceBounds(GFDevice* device, const Rect16* bounds, void* bits, int32_t rowBytes);

/* Ends a memory device. Nothing is freed. */
VERN_API void GFFinishDevice(GFDevice* device);

/* Starts a walk over the screens; false when it cannot. */
VERN_API KSBool GFBeginDeviceEnum(GFDeviceEnum* walk);

/* The next screen, which the library owns, or null after the last. */
VERN_API GFDevice* GFNextDevice(GFDeviceEnum* walk);

/* Ends a walk over the screens. */
VERN_API void GFEndDeviceEnum(GFDeviceEnum* walk);

VERN_END_C

#endif
