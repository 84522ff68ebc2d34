// The host describes its monitor by chromaticities and gammas; the graphics library wants a matrix from XYZ to RGB.
#include <algorithm>
#include <array>
#include <optional>

#include <vern/content/calibration.h>

#include "document/upcalls.h"
#include "platform/graphics/graphics.h"
#include "support/geometry/fixed.h"
#include "support/scope.h"

namespace vern::content {
namespace {

using Triple = std::array<Fixed, 3>;
using Matrix3 = std::array<Triple, 3>;  // of rows

// clang-format off
constexpr GFDeviceCal kTypicalMonitor{
    .whitePoint = {0xF354, kFixedOne, 0x116C9},  // D65
    .blackPoint = {},
    .inverseGamma = {0x8E39, 0x8E39, 0x8E39},    // 1 / 1.8
    .matrix = { 0x2F3B6, -0x115C3,  0x015E1,
               -0x14A3D,  0x1FDB2, -0x044F7,
               -0x07952,  0x00986,  0x1174C}};
// clang-format on

// One monitor in both forms. Like the screen's own calibration, it outlasts a shutdown.
struct {
    // After PDPrefComputeColorCal these are the host's numbers as given, free of the rounding in
    // the block; after PrefSetDefColorCal they are worked back out of the block.
    PDColorCal description{};
    GFDeviceCal block{};
} monitor;

Fixed dot(const Triple& a, const Triple& b) {
    // Widening the first product makes the whole sum run in 64 bits, so it is clamped once at the
    // end instead of overflowing on the way.
    return saturate<Fixed>(int64_t(fixedMul(a[0], b[0])) + fixedMul(a[1], b[1]) + fixedMul(a[2], b[2]));
}

Triple cross(const Triple& a, const Triple& b) {
    const auto minor = [&](int i, int j) {
        return saturate<Fixed>(int64_t(fixedMul(a[i], b[j])) - fixedMul(a[j], b[i]));
    };
    return {minor(1, 2), minor(2, 0), minor(0, 1)};
}

Triple column(const Matrix3& m, int index) { return {m[0][index], m[1][index], m[2][index]}; }

std::optional<Matrix3> Fixed3x3Invert(const Matrix3& m) {
    // Taking the rows in cyclic order, m[2] before m[0], puts the cofactor signs in place. Each
    // cross product is one row of cofactors; the inverse needs them transposed, which is why
    // columns are taken below.
    const Matrix3 cofactors{cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])};
    const Fixed determinant = dot(m[0], cofactors[0]);
    // Also reached when a tiny determinant rounds to zero, so callers need this answer even after
    // arePrimaries has passed.
    if (determinant == 0) return std::nullopt;

    Matrix3 inverse{column(cofactors, 0), column(cofactors, 1), column(cofactors, 2)};
    for (Triple& row : inverse)
        for (Fixed& entry : row) entry = fixedDiv(entry, determinant);
    return inverse;
}

// The strict test on y lets toXYZ divide by it. Comparing x with 1 - y, instead of adding the two,
// cannot overflow on huge values from the host.
bool isColor(PDChromaticity c) { return c.x >= 0 && c.y > 0 && c.x <= kFixedOne - c.y; }

// Whether they span a triangle. This is exact, whereas rounding can leave a singular matrix a small determinant.
bool arePrimaries(PDChromaticity a, PDChromaticity b, PDChromaticity c) {
    // isColor goes first: it confines the coordinates to 0..1, so the differences fit a Fixed and
    // their 64-bit products are exact.
    return isColor(a) && isColor(b) && isColor(c) &&
           int64_t(b.x - a.x) * (c.y - a.y) != int64_t(c.x - a.x) * (b.y - a.y);
}

// At a luminance of 1.
Triple toXYZ(PDChromaticity c) { return {fixedDiv(c.x, c.y), kFixedOne, fixedDiv(kFixedOne - c.x - c.y, c.y)}; }

// Gives X and Y as shares of the sum. The typical white of 0.9505, 1 and 1.0890 adds up to 3.0395,
// so x is 0.3127 and y is 0.3290. A common factor cancels, so describe can pass primaries that
// still carry their strength.
PDChromaticity chromaticityOf(const Fixed* xyz) {
    const Fixed sum = xyz[0] + xyz[1] + xyz[2];
    return {fixedDiv(xyz[0], sum), fixedDiv(xyz[1], sum)};
}

// Serves both ways: a gamma of 1.8 becomes about 0.5556 (0x8E39), and that turns back into 1.8. x
// must not be 0.
Fixed reciprocal(Fixed x) { return fixedDiv(kFixedOne, x); }

// Each primary is given the strength at which the three add up to white.
std::optional<Matrix3> xyzToRGB(const Triple& white, Matrix3 primaries) {
    const std::optional<Matrix3> inverse = Fixed3x3Invert(primaries);
    if (!inverse) return std::nullopt;
    for (int primary = 0; primary < 3; ++primary) {
        // The primaries are rows, so the strengths s solve s * primaries = white. Hence s = white
        // * inverse, one dot product with a column for each primary.
        const Fixed strength = dot(white, column(*inverse, primary));
        for (Fixed& entry : primaries[primary]) entry = fixedMul(strength, entry);
    }
    return Fixed3x3Invert(primaries);
}

PDColorCal describe(const GFDeviceCal& block) {
    Matrix3 matrix;
    for (int row = 0; row < 3; ++row) std::copy_n(block.matrix + 3 * row, 3, matrix[row].begin());
    const Matrix3 primaries = Fixed3x3Invert(matrix).value_or(matrix);
    return {chromaticityOf(block.whitePoint),    chromaticityOf(primaries[0].data()),
            chromaticityOf(primaries[1].data()), chromaticityOf(primaries[2].data()),
            reciprocal(block.inverseGamma[0]),   reciprocal(block.inverseGamma[1]),
            reciprocal(block.inverseGamma[2])};
}

bool calibrate(GFDevice& device, const GFDeviceCal& block) {
    if (device.bitmap->colorKind == kGFRGB) return graphics::GFCalibrateDevice1(&device, block);
    if (device.bitmap->colorKind != kGFGray) return false;

    // Gray has a single curve and takes the one for green, entry 1.
    graphics::GFGrayDeviceCal gray{.inverseGamma = block.inverseGamma[1]};
    std::copy_n(block.whitePoint, 3, gray.whitePoint);
    std::copy_n(block.blackPoint, 3, gray.blackPoint);
    return graphics::GFCalibrateDevice(&device, gray);
}

}  // namespace

// All checks come before monitor is touched, so a refusal leaves the previous calibration whole.
// Success only stores the new one; devices change when PDApplyColorCal runs.
bool PDPrefComputeColorCal(const PDColorCal& wanted) {
    const Triple gammas{wanted.redGamma, wanted.greenGamma, wanted.blueGamma};
    if (!isColor(wanted.white) || !arePrimaries(wanted.red, wanted.green, wanted.blue)) return false;
    if (*std::min_element(gammas.begin(), gammas.end()) <= 0) return false;

    const Triple white = toXYZ(wanted.white);
    const std::optional<Matrix3> matrix = xyzToRGB(white, {toXYZ(wanted.red), toXYZ(wanted.green), toXYZ(wanted.blue)});
    if (!matrix) return false;

    monitor.description = wanted;
    std::copy(white.begin(), white.end(), monitor.block.whitePoint);
    std::transform(gammas.begin(), gammas.end(), monitor.block.inverseGamma, reciprocal);
    for (int row = 0; row < 3; ++row) std::copy_n((*matrix)[row].begin(), 3, monitor.block.matrix + 3 * row);
    return true;
}

bool PDApplyColorCal() {
    GFDeviceEnum walk;
    if (!GFBeginDeviceEnum(&walk)) return false;
    const ScopeExit end([&] { GFEndDeviceEnum(&walk); });
    // The first device that refuses, or that is neither RGB nor gray, ends the walk. Those before
    // it keep the new calibration.
    while (GFDevice* device = GFNextDevice(&walk))
        if (!calibrate(*device, monitor.block)) return false;
    return true;
}

PDColorCal PDPrefGetColorCalValues() { return monitor.description; }

}  // namespace vern::content

using namespace vern::content;

void PrefSetDefColorCal() { monitor = {describe(kTypicalMonitor), kTypicalMonitor}; }

void PrefSetColorCal() { PrefSetDefColorCal(); }
