/*
 * Keeps the screen device, sets up memory devices over a caller's bitmap, and turns a device into
 * the Pixmap that is drawn on. Calibrations are checked and stored in the device, and one without
 * its own takes the screen's. The enumeration has the screen as its one member.
 */
#include "platform/graphics/device.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/color.h"

namespace vern::graphics {
namespace {

constexpr uint16_t kScreenDepth = 8 * kRgbBytes;

// Windows have the pixels; the screen has only their format.
GFBitmapDesc gScreenFormat{.colorKind = kGFRGB, .bitsPerPixel = kScreenDepth};
GFDevice gScreen{"Screen", &gScreenFormat};

// Empty bounds pass without bits, so a device can be set up first and get its pixels later.
// Otherwise a row must hold its pixels: 10 of one bit need (10 + 7) / 8 = 2 bytes, 10 of RGB need
// 30.
bool isDrawable(const GFBitmapDesc& bitmap) {
    const bool likeScreen = bitmap.colorKind == kGFRGB && bitmap.bitsPerPixel == kScreenDepth;
    const bool mono = bitmap.colorKind == kGFGray && bitmap.bitsPerPixel == 1;
    const Box bounds = toBox(bitmap.bounds);
    return (likeScreen || mono) &&
           (bounds.empty() || (bitmap.bits && bitmap.rowBytes >= (bounds.width() * bitmap.bitsPerPixel + 7) / 8));
}

// The kind must be that of the device's bitmap. All zeros are accepted as well, and take a
// calibration away again.
bool calibrate(GFDevice* device, uint16_t kind, const GFDeviceCal& calibration) {
    if (!device || !device->bitmap || device->bitmap->colorKind != kind) return false;
    const bool plausible =
        calibration.whitePoint[1] > 0 && *std::min_element(calibration.inverseGamma, calibration.inverseGamma + 3) > 0;
    if (!plausible && !isUncalibrated(calibration)) return false;
    device->calibration = calibration;
    return true;
}

}  // namespace

GFDevice& screenDevice() { return gScreen; }

Pixmap pixelsOf(const GFDevice& device) {
    const GFBitmapDesc* bitmap = device.bitmap;
    // Checked at each use, because GFSetMemDeviceBounds stores what it is given unchecked. An
    // undrawable bitmap gives an empty Pixmap, in which a clipped fill finds no rows.
    if (!bitmap || !isDrawable(*bitmap)) return {};
    Pixmap pixels{static_cast<uint8_t*>(bitmap->bits), bitmap->rowBytes, toBox(bitmap->bounds)};
    if (bitmap->bitsPerPixel == 1) {
        // A set bit is 1, which is white unless decode runs downward, as from 1 to 0.
        const bool inverted = bitmap->decode && bitmap->decode[0] > bitmap->decode[1];
        pixels.format = inverted ? gdi::PixelFormat::SetIsInk : gdi::PixelFormat::SetIsPaper;
    }
    return pixels;
}

// If the screen has no calibration either, the result is all zeros, which a Monitor takes for a
// desktop monitor. The reference is to the device's own field or the screen's.
const GFDeviceCal& calibrationOf(const GFDevice& device) {
    return isUncalibrated(device.calibration) ? gScreen.calibration : device.calibration;
}

bool GFCalibrateDevice(GFDevice* device, const GFGrayDeviceCal& gray) {
    GFDeviceCal calibration{};
    std::copy_n(gray.whitePoint, 3, calibration.whitePoint);
    std::copy_n(gray.blackPoint, 3, calibration.blackPoint);
    std::fill_n(calibration.inverseGamma, 3, gray.inverseGamma);
    // Each channel shows the luminance.
    std::fill_n(calibration.matrix + 3, 3, gray.whitePoint[1] != 0 ? kFixedOne : 0);
    return calibrate(device, kGFGray, calibration);
}

bool GFCalibrateDevice1(GFDevice* device, const GFDeviceCal& calibration) {
    return calibrate(device, kGFRGB, calibration);
}

GFDevice* GFNextPortDevice(GFDeviceEnum* walk) { return GFNextDevice(walk); }

void GFEndPortDeviceEnum(GFDeviceEnum* walk) { GFEndDeviceEnum(walk); }

}  // namespace vern::graphics

using namespace vern::graphics;

KSBool GFInitMemDevice(GFDevice* device, const char* className, GFBitmapDesc* bitmap) {
    if (!device || !bitmap || !isDrawable(*bitmap)) return false;
    *device = {className, bitmap};
    // The device points to the caller's descriptor, which must outlive its use. Any earlier
    // calibration is cleared.
    return true;
}

void GFSetMemDeviceBounds(GFDevice* device, const Rect16* bounds, void* bits, int32_t rowBytes) {
    if (!device || !device->bitmap || !bounds || device == &gScreen) return;
    // Writes into the caller's descriptor, so another device set up over the same one changes too.
    device->bitmap->bounds = *bounds;
    device->bitmap->bits = bits;
    device->bitmap->rowBytes = rowBytes;
}

// Forgets the bitmap but frees neither descriptor nor pixels.
void GFFinishDevice(GFDevice* device) {
    if (device && device != &gScreen) *device = {};
}

KSBool GFBeginDeviceEnum(GFDeviceEnum* walk) {
    if (!walk) return false;
    walk->next = &gScreen;
    return true;
}

// The first call after GFBeginDeviceEnum gives the screen and leaves null behind, so the next one
// ends the walk.
GFDevice* GFNextDevice(GFDeviceEnum* walk) { return walk ? std::exchange(walk->next, nullptr) : nullptr; }

void GFEndDeviceEnum(GFDeviceEnum* walk) {
    if (walk) walk->next = nullptr;
}
