#include "content/operators/color.h"

#include <algorithm>

#include <vern/support/strings.h>

#include "content/machine.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace graphics;
using namespace objects;

// Deeper than a pattern over an indexed space over a separation, a space can only be going round in a circle.
constexpr int kMaxSpaceDepth = 8;

KSAtom nameOrNull(OvoObj obj) { return isName(obj) ? OvoNameValue(obj) : KSAtomNull; }

KSAtom ownFamily(OvoObj space) { return nameOrNull(isArray(space) ? OvoArrayGet(space, 0) : space); }

// The family in which a space's colours are finally given.
KSAtom baseFamily(OvoObj space) {
    for (int depth = 0; depth < kMaxSpaceDepth; ++depth) {
        const KSAtom family = ownFamily(space);
        const bool isOverAnother = family == "Indexed"_atom || family == "Pattern"_atom || family == "Separation"_atom;
        if (!isOverAnother || !isArray(space)) return family;
        // A space of coloured patterns may be written [/Pattern], with nothing under it.
        if (family == "Pattern"_atom && OvoArrayLength(space) < 2) return family;
        space = OvoArrayGet(space, family == "Separation"_atom ? 2 : 1);
    }
    return KSAtomNull;
}

// A family by its name alone: what an earlier space said of the paint no longer holds.
void selectFamily(Paint& paint, KSAtom family) {
    paint.family = family;
    paint.space = kNull;
    paint.paintsNothing = false;
}

// Patterns are not painted, so what they fill keeps the colour that was set before them.
bool isPatternSpace(const Paint& paint) {
    return paint.family == "Pattern"_atom || ownFamily(paint.space) == "Pattern"_atom;
}

// A tint or an index is one number, whatever lies beneath it, and is painted as a grey.
bool isOneNumber(KSAtom own) { return own == "Separation"_atom || own == "Indexed"_atom; }

void selectSpace(Machine& machine, Paint& paint, OvoObj space) {
    paint.space = space;
    paint.family = baseFamily(space);
    paint.paintsNothing = PDColorSpacePaintsNothing(space);
    if (!PDColorSpaceIsKnown(paint.family))
        machine.report(ContentError::UnknownColorSpace,
                       KSAtomGetString(std::exchange(paint.family, "DeviceGray"_atom)));
    if (isOneNumber(ownFamily(space))) paint.family = "DeviceGray"_atom;
}

void selectNamedSpace(Machine& machine, Paint& paint, KSAtom name) {
    if (namesFamily(name)) {
        selectFamily(paint, name);
    } else if (const OvoObj space = machine.resources.find("ColorSpace"_atom, name); !isNull(space)) {
        selectSpace(machine, paint, space);
    } else {
        machine.report(ContentError::ColorSpaceNotFound, KSAtomGetString(name));
        selectFamily(paint, "DeviceGray"_atom);
    }
}

// A space of a kind that is not known was told of, and grey put in its place, which its components need not fit:
// nothing more is said.
bool isToldOfAlready(const Paint& paint) {
    return !isNull(paint.space) && !PDColorSpaceIsKnown(baseFamily(paint.space));
}

// The tint transform is not run, so a tint is painted as the darkness of one ink: a full tint black, whatever the ink,
// on the screen as on paper. An index is not looked up, and is painted black. Neither is said of a colour that paints
// nothing, which is right as it is.
void readOneNumber(Machine& machine, Paint& paint, Fixed number) {
    if (ownFamily(paint.space) == "Indexed"_atom) {
        if (!paint.paintsNothing) machine.report(ContentError::IndexedColorBlack);
        paint.color = grayColor(0);
        return;
    }
    if (!paint.paintsNothing) machine.report(ContentError::SeparationTintAsDarkness);
    if (number < 0 || number > kFixedOne) machine.report(ContentError::ColorOutOfRange);
    paint.color = grayColor(kFullComponent - std::clamp(number, 0, kFullComponent));
}

// No colour has more components than CMYK. An operator that is given more is told as such, with what it has and what
// its space takes, and that says all there is to say of it.
constexpr size_t kMostComponents = 4;
// An element counts its operands in a byte.
constexpr size_t kMostCounted = 255;

bool toldOfTooMany(Machine& machine, const Paint& paint, Element element) {
    const size_t given = element.numbers().size();
    if (given <= kMostComponents || isToldOfAlready(paint)) return given > kMostComponents;
    const std::string_view op = nameOf(element.op());
    char text[64];
    KSsprintf(text, "%.*s has %s%u and takes %d", int(op.size()), op.data(), given == kMostCounted ? "at least " : "",
              unsigned(given), PDColorSpaceNumComps(paint.family));
    machine.report(ContentError::TooManyColorOperands, text);
    return true;
}

// Gives the paint the components of the element, once they are checked against its colour space.
void readColor(Machine& machine, Paint& paint, Element element) {
    const std::span<const Fixed> components = element.numbers();
    const KSAtom family = paint.family;
    if (components.size() != size_t(PDColorSpaceNumComps(family))) {
        if (!toldOfTooMany(machine, paint, element) && !isToldOfAlready(paint))
            machine.report(ContentError::WrongComponentCount);
        machine.state().fill.color = machine.state().stroke.color = grayColor(0);
        return;
    }
    if (!isNull(paint.space) && isOneNumber(ownFamily(paint.space)))
        return readOneNumber(machine, paint, components[0]);

    GFColor& color = paint.color;
    color.calibrated = isCalibrated(family);
    if (family == "Indexed"_atom || family == "Separation"_atom || family == "Pattern"_atom) return;
    if (family == "Lab"_atom) {
        color.kind = kGFLab;
        std::copy(components.begin(), components.end(), color.components);
        return;
    }
    color.kind = components.size() == 1 ? kGFGray : components.size() == 3 ? kGFRGB : kGFCMYK;
    Fixed* next = color.components;
    for (const Fixed component : components) {
        if (component < 0 || component > kFixedOne) machine.report(ContentError::ColorOutOfRange);
        *next++ = std::clamp(component, 0, kFullComponent);
    }
}

// g, rg and k, and their capitals. The resources may put a default space in the place of the device's.
void setDeviceColor(Machine& machine, Paint& paint, KSAtom family, OvoObj defaultSpace, Element element) {
    selectFamily(paint, family);
    if (identityOf(defaultSpace) != identityOf(kNull)) selectSpace(machine, paint, defaultSpace);
    readColor(machine, paint, element);
}

// What the dictionary does not give keeps its value.
void readNumbers(OvoObj dict, KSAtom key, std::span<Fixed> numbers) {
    const auto array = lookUp(dict, key);
    for (size_t index = 0; array && index < numbers.size(); ++index)
        numbers[index] = OvoFixedValue(OvoArrayGet(*array, int32_t(index)));
}

bool portHasSpace(Machine& machine, OvoObj space) { return identityOf(machine.state().portSpace) == identityOf(space); }

bool all(std::span<const Fixed> components, Fixed least, Fixed most) {
    return std::all_of(components.begin(), components.end(), [&](Fixed c) { return c >= least && c <= most; });
}

bool allNone(const GFColor& color, size_t count) { return all({color.components, count}, 0, 0); }
bool allFull(const GFColor& color, size_t count) { return all({color.components, count}, kFullComponent, kFixedMax); }

}  // namespace

bool GFColorIsBlack(const GFColor& color) {
    if (color.calibrated || color.kind == kGFLab) return false;
    if (color.kind == kGFCMYK) return color.components[3] >= kFullComponent || allFull(color, 3);
    return allNone(color, color.kind == kGFGray ? 1 : 3);
}

bool GFColorIsWhite(const GFColor& color) {
    if (color.calibrated || color.kind == kGFLab) return false;
    return color.kind == kGFCMYK ? allNone(color, 4) : allFull(color, color.kind == kGFGray ? 1 : 3);
}

bool PDColorSpacePaintsNothing(OvoObj space) {
    if (ownFamily(space) == "Indexed"_atom && isArray(space)) space = OvoArrayGet(space, 1);
    if (ownFamily(space) != "Separation"_atom || !isArray(space)) return false;
    const OvoObj colorant = OvoArrayGet(space, 1);
    return isName(colorant) && atomText(OvoNameValue(colorant)) == "None";
}

bool PDColorSpaceIsKnown(KSAtom family) { return family == "Pattern"_atom || PDColorSpaceNumComps(family) != 0; }

int PDColorSpaceNumComps(KSAtom family) {
    switch (family) {
    case "DeviceGray"_atom:
    case "CalGray"_atom:
    case "Indexed"_atom:
    case "Separation"_atom: return 1;
    case "DeviceRGB"_atom:
    case "CalRGB"_atom:
    case "Lab"_atom: return 3;
    case "DeviceCMYK"_atom:
    case "CalCMYK"_atom: return 4;
    default: return 0;
    }
}

GFCalParams PDColorSpaceParseCal(OvoObj space, KSAtom family) {
    const OvoObj dict = OvoArrayGet(space, 1);
    GFCalParams params{.gamma = {kFixedOne, kFixedOne, kFixedOne},
                       .matrix = {kFixedOne, 0, 0, 0, kFixedOne, 0, 0, 0, kFixedOne}};
    readNumbers(dict, "WhitePoint"_atom, params.whitePoint);
    readNumbers(dict, "BlackPoint"_atom, params.blackPoint);

    if (family == "CalGray"_atom) {
        params.gamma[0] = getFixed(dict, "Gamma"_atom, kFixedOne);
    } else if (family == "CalRGB"_atom) {
        readNumbers(dict, "Gamma"_atom, params.gamma);
        readNumbers(dict, "Matrix"_atom, params.matrix);
    } else if (family == "Lab"_atom) {
        constexpr Fixed kReach = 100 * kFixedOne;
        Fixed range[] = {-kReach, kReach, -kReach, kReach};
        readNumbers(dict, "Range"_atom, range);
        std::copy_n(range, std::size(params.gamma), params.gamma);
        params.matrix[0] = range[3];
    }
    return params;
}

void setPortSpace(GFPort port, KSAtom family, const GFCalParams& params) {
    (family == "CalGray"_atom ? GFSetCalGray : family == "CalRGB"_atom ? GFSetCalRGB : GFSetLab)(port, params);
}

void PDContentSetCalColorSpace(Machine& machine, OvoObj space) {
    if (!machine.environment.calibratedColor || portHasSpace(machine, space) || !isArray(space)) return;
    const KSAtom family = ownFamily(space);
    if (!isCalibrated(family)) return;
    setPortSpace(machine.port(), family, PDColorSpaceParseCal(space, family));
    machine.state().portSpace = space;
}

void PDContentSetDeviceColor(Machine& machine, const Paint& paint) {
    GFColor color = paint.color;
    if (color.calibrated) {
        PDContentSetCalColorSpace(machine, paint.space);
        color.calibrated = portHasSpace(machine, paint.space);
    }
    const Fixed* const c = color.components;
    color.kind == kGFCMYK ? GFSetCMYKColor(machine.port(), c[0], c[1], c[2], c[3]) : GFSetColor(machine.port(), color);
}

void PDContentSetFillColor(Machine& machine) {
    if (machine.draws() && !machine.state().colorFixed) PDContentSetDeviceColor(machine, machine.state().fill);
}

void runColorOperator(Machine& machine, Element element) {
    PDGState& state = machine.state();
    if (state.colorFixed) return;

    const PDContentResCache& resources = machine.resources;
    const bool isCapital = nameOf(element.op())[0] < 'a';
    Paint& paint = isCapital ? state.stroke : state.fill;
    switch (element.op()) {
    case Op::FillGray:
    case Op::StrokeGray: return setDeviceColor(machine, paint, "DeviceGray"_atom, resources.defaultGray, element);
    case Op::FillRGB:
    case Op::StrokeRGB: return setDeviceColor(machine, paint, "DeviceRGB"_atom, resources.defaultRGB, element);
    case Op::FillCMYK:
    case Op::StrokeCMYK: return setDeviceColor(machine, paint, "DeviceCMYK"_atom, kNull, element);
    case Op::FillSpace:
    case Op::StrokeSpace: return selectNamedSpace(machine, paint, element.name());
    case Op::FillPattern:
    case Op::StrokePattern:
        if (isPatternSpace(paint)) {
            toldOfTooMany(machine, paint, element);
            return;
        }
        [[fallthrough]];
    case Op::FillColor:
    case Op::StrokeColor: return readColor(machine, paint, element);
    default: return;
    }
}

}  // namespace vern::content
