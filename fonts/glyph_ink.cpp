#include "fonts/glyph_ink.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "support/geometry/geometry.h"

namespace vern::fonts {
namespace {

struct Span {
    double least, most;
};

struct Area {
    Span across, down;
};

// The box of the four corners, each mapped by `map`.
template <class Map>
Area mappedCorners(Span across, Span down, Map map) {
    Area area{{HUGE_VAL, -HUGE_VAL}, {HUGE_VAL, -HUGE_VAL}};
    for (const double x : {across.least, across.most}) {
        for (const double y : {down.least, down.most}) {
            const auto [h, v] = map(x, y);
            area.across = {std::min(area.across.least, h), std::max(area.across.most, h)};
            area.down = {std::min(area.down.least, v), std::max(area.down.most, v)};
        }
    }
    return area;
}

// The reach that the text server reports was measured on the device, while the box it is held against is mapped
// there from ems. The two are rounded differently, so a glyph that lies exactly within the box may seem to pass its
// edge by a few units of a pixel's last fraction. A difference this small is no new ink.
constexpr double kLeeway = 1.0 / 64;

bool holds(const Area& outer, const Area& inner) {
    return outer.across.least - kLeeway <= inner.across.least && inner.across.most <= outer.across.most + kLeeway &&
           outer.down.least - kLeeway <= inner.down.least && inner.down.most <= outer.down.most + kLeeway;
}

}  // namespace

bool learnGlyphReach(PDFontRec& font, const FSGlyphReach& reach, const FixedMatrix& matrix) {
    if (reach.isEmpty()) return false;
    const double a = fixedToDouble(matrix.a), b = fixedToDouble(matrix.b), c = fixedToDouble(matrix.c),
                 d = fixedToDouble(matrix.d);
    const double determinant = a * d - b * c;
    if (std::abs(determinant) < 1e-9) return false;

    const FixedRect known = isEmpty(font.inkBox) ? font.box : united(font.box, font.inkBox);
    const Area onDevice =
        mappedCorners({fixedToDouble(known.left), fixedToDouble(known.right)},
                      {fixedToDouble(known.bottom), fixedToDouble(known.top)}, [&](double x, double y) {
                          return std::array{a * x + c * y, b * x + d * y};
                      });
    const Span across{fixedToDouble(reach.left), fixedToDouble(reach.right)};
    const Span down{fixedToDouble(reach.top), fixedToDouble(reach.bottom)};
    if (holds(onDevice, {across, down})) return false;

    const Area inEms = mappedCorners(across, down, [&](double h, double v) {
        return std::array{(d * h - c * v) / determinant, (a * v - b * h) / determinant};
    });
    const FixedRect seen{doubleToFixed(inEms.across.least), doubleToFixed(inEms.down.most),
                         doubleToFixed(inEms.across.most), doubleToFixed(inEms.down.least)};
    font.inkBox = isEmpty(font.inkBox) ? seen : united(font.inkBox, seen);
    return true;
}

}  // namespace vern::fonts
