// From the colours of a page to the RGB of a device.
#pragma once

#include <array>

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics.h"

namespace vern::graphics {

// As many as the kind has: 0 to 1 each, or L*, a* and b*.
using Components = std::array<double, 4>;

// 0 for an unknown kind.
int componentCount(uint32_t kind);

// Never negative, so adding a half rounds to nearest.
inline uint8_t toByte(double level) {
    return static_cast<uint8_t>(bounded(level, 0, 1) * 255 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

inline Rgb fromCmyk(int cyan, int magenta, int yellow, int black) {
    const auto light = [black](int ink) { return static_cast<uint8_t>(ink + black < 255 ? 255 - ink - black : 0); };
    return {light(cyan), light(magenta), light(yellow)};
}

// For gray, RGB and CMYK that are not calibrated.
Rgb fromDeviceColor(uint32_t kind, const Components& color);

// The space that calibrated colours of one kind are in. Without one they are taken as device colours.
struct CalibratedSpace {
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t kind = kNone;
    GFCalParams params{};
};

// Whether colours of this kind go by way of a Monitor.
inline bool needsMonitor(uint32_t kind, bool calibrated, const CalibratedSpace& space) {
    return kind == kGFLab || (calibrated && kind == space.kind);
}

// A calibrated device. The white of a space is shown as the white of the monitor.
class Monitor {
public:
    // A calibration of all zeros stands for a common desktop monitor.
    explicit Monitor(const GFDeviceCal& calibration);

    bool isFor(const GFDeviceCal& calibration) const;

    Rgb show(uint32_t kind, const Components& color, const CalibratedSpace& space) const;

private:
    using Triple = std::array<double, 3>;
    static constexpr int kCurveSteps = 1024;

    Rgb fromLinear(const Triple& rgb) const;
    Rgb fromRelativeXyz(const Triple& xyz) const;

    GFDeviceCal given_;
    std::array<Triple, 3> primaries_;  // linear RGB for each of X, Y and Z at the strength it has in white
    // Indexed by the square root of the light, which spends the steps where the eye needs them.
    std::array<std::array<uint8_t, kCurveSteps + 1>, 3> curves_;
};

bool isUncalibrated(const GFDeviceCal& calibration);

}  // namespace vern::graphics
