// The graphics library as the engine calls it; <vern/graphics.h> has the part that hosts share.
//
// Nothing here throws: a mark that cannot be made for lack of memory is left out and sets the port's error. What a text
// renderer throws passes through GFShowText and leaves the port usable.
#pragma once

#include <cstdint>

#include <vern/graphics.h>

namespace vern::graphics {

// ---- Ports and devices

// The kind of a port that draws into pixels, as all of ours do.
constexpr int32_t kGFPixelPort = 0;
int32_t GFGetPortKind(GFPort port);

bool GFBeginPortDeviceEnum(GFPort port, GFDeviceEnum* walk);
GFDevice* GFNextPortDevice(GFDeviceEnum* walk);
void GFEndPortDeviceEnum(GFDeviceEnum* walk);

struct GFGrayDeviceCal {
    Fixed whitePoint[3];
    Fixed blackPoint[3];
    Fixed inverseGamma;
};

// For gray devices and for RGB devices. False for the other kind, or for numbers that describe no monitor; a block of
// zeros brings back the default.
bool GFCalibrateDevice(GFDevice* device, const GFGrayDeviceCal& calibration);
bool GFCalibrateDevice1(GFDevice* device, const GFDeviceCal& calibration);

// ---- Paths, in user space. Painting and clipping leave the path as it is, so one path can serve several of them.

void GFNewPath(GFPort port);
void GFMoveTo(GFPort port, FixedPoint to);
void GFLineTo(GFPort port, FixedPoint to);
void GFCurveTo(GFPort port, FixedPoint control1, FixedPoint control2, FixedPoint to);
void GFCurveToV(GFPort port, FixedPoint control2, FixedPoint to);
void GFClosePath(GFPort port);

void GFFill(GFPort port);
void GFEOFill(GFPort port);
void GFStroke(GFPort port);
void GFClip(GFPort port);
void GFEOClip(GFPort port);

// ---- State

int32_t GFGetSaveLevel(GFPort port);

enum class GFMatrixForm { Fixed = 1, FloatOnly = 2 };

// The user-to-device matrix. `fixed` is written when the matrix fits it, `floating` always; either may be null.
GFMatrixForm GFGetDeviceMatrix(GFPort port, FixedMatrix* fixed, FloatMatrix* floating);

// Width 0 is a line of one pixel.
void GFSetLineWidth(GFPort port, Fixed width);
// No lengths, a negative one, or nothing but zeros give a solid line. The first kGFMaxDashes are used.
constexpr int32_t kGFMaxDashes = 12;
void GFSetDash(GFPort port, Fixed phase, int32_t count, const Fixed* lengths);
// PDF's numbers; any other is taken as 0.
void GFSetLineCap(GFPort port, int32_t cap);
void GFSetLineJoin(GFPort port, int32_t join);
void GFSetMiterLimit(GFPort port, Fixed limit);

// ---- Colour

struct GFColor {
    uint32_t reserved = 0;
    Fixed opacity = kFixedOne;  // always
    uint32_t kind = kGFGray;
    uint32_t calibrated = 0;   // in the space last given to GFSetCalGray, GFSetCalRGB or GFSetLab
    Fixed components[4] = {};  // 0 to 1.0, for which 0xFFFF also stands; L*, a* and b* as they are
};

// A calibrated space. CalGray uses the first gamma. Lab has its Range, a* then b*, in `gamma` and `matrix[0]`.
struct GFCalParams {
    Fixed whitePoint[3];
    Fixed blackPoint[3];
    Fixed gamma[3];
    Fixed matrix[9];
};

void GFSetColor(GFPort port, const GFColor& color);
void GFSetGray(GFPort port, Fixed level);
void GFSetCMYKColor(GFPort port, Fixed cyan, Fixed magenta, Fixed yellow, Fixed black);

// The space of the calibrated colours and images that follow. It is saved and restored with the rest of the state.
void GFSetCalGray(GFPort port, const GFCalParams& space);
void GFSetCalRGB(GFPort port, const GFCalParams& space);
void GFSetLab(GFPort port, const GFCalParams& space);

// ---- Marks

// Fills device pixels in the current colour, within the clip.
void GFFillDeviceRect(GFPort port, const Rect16& rect);

enum class GFVisibility { Hidden = -1, Partly = 0, Wholly = 1 };

// How much of a device rectangle the clip lets through. `Partly` also stands for "cannot tell cheaply".
GFVisibility GFRectVisibility(GFPort port, const Rect16& rect);

enum class GFImageMode {
    Plain = 1,
    Mask = 3,        // 1 bit a pixel; paints the current colour where a sample decodes to 0
    Calibrated = 5,  // samples are in the current calibrated space
};

// Draws an image, or the next band of one; `matrix` takes its columns and rows to user space. Bands come from the top
// down, with one matrix and no other mark between them, and may overlap: the result is that of the whole image. The
// samples are not needed after the call. Answers 1, or 0 for a malformed descriptor or when memory ran out.
int32_t GFDrawImage(GFPort port, const GFImageDesc& image, const FloatMatrix& matrix, GFImageMode mode);

// The same for a whole bitmap or thumbnail, in plain colour.
int32_t GFDrawImage(GFPort port, const GFBitmapDesc& bitmap, const FixedMatrix& matrix);

// ---- Text

// What a text renderer is told about the port.
enum GFTextFlags : uint32_t {
    kGFTextMaySmooth = 0x20000000,  // coverage is welcome in place of a 1-bit bitmap
    kGFTextClipIsBox = 0x40000000,  // the clip is exactly `clipBox`
    kGFTextIsBlack = 0x80000000,
};

// The caller's ways of rendering one string. `matrix` is the port's user-to-device matrix.
struct GFTextRenderProcs {
    // Draws the string by the caller's own means and answers true, or leaves it to the other two.
    bool (*show)(void* client, uint32_t flags, GFPort port, const Rect16& clipBox, const FixedMatrix& matrix);

    // Gives the device box of the string and whether it will be smooth; false when there is nothing to draw. The box
    // lies within `clipBox`, but for up to 2 more rows and 7 more columns when smooth.
    bool (*bounds)(void* client, uint32_t flags, const FixedMatrix& matrix, const Rect16& clipBox, Rect16& box,
                   bool& smooth);

    // Renders into zeroed memory that covers `box`. Smooth: a byte of coverage a pixel, rows padded to 8 bytes.
    // Otherwise a bit a pixel, set for ink, rows padded to 32 bits. False when the string was found to reach beyond
    // the box that `bounds` gave: `bounds` is asked again, and a larger box is rendered afresh.
    bool (*bitmap)(void* client, const FixedMatrix& matrix, bool smooth, uint8_t* bits, const Rect16& box,
                   int32_t rowBytes);
};

enum class GFTextMode { Clip = 1, Paint = 2 };

// Paints a string in the current colour, or intersects the clip with it.
void GFShowText(GFPort port, const GFTextRenderProcs& renderer, void* client, GFTextMode mode);

}  // namespace vern::graphics
