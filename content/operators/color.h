// Colours, colour spaces and the operators that set them.
#pragma once

#include "content/graphics_state.h"

namespace vern::content {

class Machine;

// How a device colour holds 1.0.
inline constexpr Fixed kFullComponent = 0xFFFF;

constexpr graphics::GFColor grayColor(Fixed level) { return {.components = {level}}; }

// Neither holds for a calibrated colour.
bool GFColorIsBlack(const graphics::GFColor& color);
bool GFColorIsWhite(const graphics::GFColor& color);

bool PDColorSpaceIsKnown(KSAtom family);
// A Separation whose colourant is None, itself or beneath an Indexed space: its colours leave the page as it is.
bool PDColorSpacePaintsNothing(OvoObj space);
// 0 for Pattern, and for a family that is not known.
int PDColorSpaceNumComps(KSAtom family);

// The names that cs and CS take for themselves, without looking in the resources.
constexpr bool namesFamily(KSAtom name) {
    return name == "DeviceGray"_atom || name == "DeviceRGB"_atom || name == "DeviceCMYK"_atom || name == "Pattern"_atom;
}

constexpr bool isCalibrated(KSAtom family) {
    return family == "CalGray"_atom || family == "CalRGB"_atom || family == "Lab"_atom;
}

// Reads the array of a space of such a family.
graphics::GFCalParams PDColorSpaceParseCal(OvoObj space, KSAtom family);
// The Range of a Lab space.
inline std::array<Fixed, 4> labRange(const graphics::GFCalParams& lab) {
    return {lab.gamma[0], lab.gamma[1], lab.gamma[2], lab.matrix[0]};
}
void setPortSpace(GFPort port, KSAtom family, const graphics::GFCalParams& params);

// Gives the port a calibrated space, if the preference is on and the port does not have it yet.
void PDContentSetCalColorSpace(Machine& machine, OvoObj space);
// Gives the port a colour.
void PDContentSetDeviceColor(Machine& machine, const Paint& paint);
// Gives it the fill colour, if the run draws and the colour is not fixed.
void PDContentSetFillColor(Machine& machine);

// Runs an element from Op::FillGray to Op::StrokePattern.
void runColorOperator(Machine& machine, Element element);

}  // namespace vern::content
