/*
 * Turns page colours into device RGB, directly in fromDeviceColor or through a Monitor. The
 * Monitor's constructor prepares primaries_ and curves_ from a calibration. show then takes Lab
 * and calibrated RGB by way of XYZ, relative to white, to linear RGB, and the curves give the
 * bytes; gray goes straight to linear RGB.
 */
#include "platform/graphics/color.h"

#include <cstring>

namespace vern::graphics {
namespace {

constexpr Fixed fixed(double value) { return static_cast<Fixed>(value * kFixedUnit); }

// The primaries of sRGB, white at D65, and a gamma of 2.2.
constexpr GFDeviceCal kDesktopMonitor{{fixed(0.9505), fixed(1), fixed(1.089)},
                                      {},
                                      {fixed(1 / 2.2), fixed(1 / 2.2), fixed(1 / 2.2)},
                                      {fixed(3.2406), fixed(-0.9689), fixed(0.0557), fixed(-1.5372), fixed(1.8758),
                                       fixed(-0.2040), fixed(-0.4986), fixed(0.0415), fixed(1.0570)}};

double applyGamma(double level, Fixed gamma) {
    level = bounded(level, 0, 1);
    // A gamma of zero would raise each level to 1, so zero and below mean a straight line.
    return gamma > 0 ? std::pow(level, toDouble(gamma)) : level;
}

// CIE's way back from a lightness-like value to a share of white.
double labToLinear(double value) {
    // The two branches meet at 6/29, where both give about 0.00886. Below 4/29 the result is
    // negative, and fromLinear bounds what comes of it.
    return value >= 6.0 / 29 ? value * value * value : 108.0 / 841 * (value - 4.0 / 29);
}

}  // namespace

int componentCount(uint32_t kind) {
    switch (kind) {
    case kGFGray: return 1;
    case kGFRGB:
    case kGFLab: return 3;
    case kGFCMYK: return 4;
    default: return 0;
    }
}

Rgb fromDeviceColor(uint32_t kind, const Components& color) {
    const uint8_t first = toByte(color[0]);
    switch (kind) {
    case kGFRGB: return {first, toByte(color[1]), toByte(color[2])};
    case kGFCMYK: return fromCmyk(first, toByte(color[1]), toByte(color[2]), toByte(color[3]));
    default: return {first, first, first};
    }
}

bool isUncalibrated(const GFDeviceCal& calibration) {
    constexpr GFDeviceCal kZeros{};
    return std::memcmp(&calibration, &kZeros, sizeof calibration) == 0;
}

// given_ keeps the calibration as it came, zeros included, so that isFor recognises it even when
// the desktop monitor is used instead.
Monitor::Monitor(const GFDeviceCal& calibration) : given_(calibration) {
    const GFDeviceCal& used = isUncalibrated(calibration) ? kDesktopMonitor : calibration;
    for (int channel = 0; channel < 3; ++channel) {
        // With the white point multiplied in, an XYZ of 1, 1, 1 is the monitor's white. For red on
        // the desktop monitor, 0.9505 * 3.2406 - 1.5372 - 1.089 * 0.4986 is about 1.
        for (int axis = 0; axis < 3; ++axis)
            primaries_[axis][channel] = toDouble(used.whitePoint[axis]) * toDouble(used.matrix[axis * 3 + channel]);
        for (int step = 0; step <= kCurveSteps; ++step) {
            // The inverse of the square root in fromLinear. Step 512 stands for a light of 0.25,
            // which a gamma of 1 / 2.2 turns into byte 136.
            const double root = 1.0 * step / kCurveSteps;
            curves_[channel][step] = toByte(applyGamma(root * root, used.inverseGamma[channel]));
        }
    }
}

bool Monitor::isFor(const GFDeviceCal& calibration) const {
    return std::memcmp(&calibration, &given_, sizeof calibration) == 0;
}

Rgb Monitor::fromLinear(const Triple& rgb) const {
    const auto level = [&](int channel) {
        // Bounding comes first: it keeps negatives from the square root and the index at
        // kCurveSteps or below, the last entry.
        const double step = std::sqrt(bounded(rgb[channel], 0, 1)) * kCurveSteps;
        return curves_[channel][static_cast<size_t>(step + 0.5)];  // NOLINT(bugprone-incorrect-roundings): not negative
    };
    return {level(0), level(1), level(2)};
}

Rgb Monitor::fromRelativeXyz(const Triple& xyz) const {
    Triple rgb{};
    for (int axis = 0; axis < 3; ++axis)
        for (int channel = 0; channel < 3; ++channel) rgb[channel] += xyz[axis] * primaries_[axis][channel];
    return fromLinear(rgb);
}

Rgb Monitor::show(uint32_t kind, const Components& color, const CalibratedSpace& space) const {
    const GFCalParams& params = space.params;
    if (kind == kGFLab) {
        // L* 50 with a* and b* at 0 gives 66 / 116, and its cube, 0.184, for all three axes: a
        // neutral gray. The space's parameters play no part.
        const double y = (color[0] + 16) / 116;
        return fromRelativeXyz({labToLinear(y + color[1] / 500), labToLinear(y), labToLinear(y - color[2] / 200)});
    }
    if (kind == kGFGray) {
        const double light = applyGamma(color[0], params.gamma[0]);
        return fromLinear({light, light, light});
    }
    Triple xyz{};
    for (int channel = 0; channel < 3; ++channel) {
        const double light = applyGamma(color[channel], params.gamma[channel]);
        // This matrix has a row for each channel, while the monitor's has a row for each axis.
        for (int axis = 0; axis < 3; ++axis) xyz[axis] += light * toDouble(params.matrix[channel * 3 + axis]);
    }
    // Makes the colour relative to the white of its space, as primaries_ expects. An axis without
    // a positive white stays undivided.
    for (int axis = 0; axis < 3; ++axis)
        if (params.whitePoint[axis] > 0) xyz[axis] /= toDouble(params.whitePoint[axis]);
    return fromRelativeXyz(xyz);
}

}  // namespace vern::graphics
