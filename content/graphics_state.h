#pragma once

#include <array>

#include "content/text/text_state.h"
#include "platform/graphics/graphics.h"
#include "support/atoms/atoms.h"

namespace vern::content {

// The fill colour or the stroke colour.
struct Paint {
    KSAtom family = "DeviceGray"_atom;
    graphics::GFColor color;
    OvoObj space{};              // of a calibrated colour
    bool paintsNothing = false;  // as a Separation whose colourant is None
};

struct PDGState {
    static constexpr size_t kMaxDashes = 11;

    FixedMatrix ctm = kIdentityMatrix;  // to the page's space
    Rect16 clipRect = kWholePlane;      // what lies outside cannot show
    Rect16 updateRect = kWholePlane;    // the same without the caller's rectangle: what counts as drawn area
    int16_t clipCount = 0;

    TextState text;

    Paint fill;
    Paint stroke;
    OvoObj portSpace{};       // the calibrated space that the port was last given
    bool colorFixed = false;  // by d1: the glyph takes the colour that the port has
    KSAtom intent = 0;

    Fixed lineWidth = 0;
    Fixed flatness = kFixedOne;
    Fixed miterLimit = 10 * kFixedOne;
    int16_t lineJoin = 0;
    int16_t lineCap = 0;
    Fixed dashPhase = 0;
    int16_t dashCount = 0;
    std::array<Fixed, kMaxDashes> dashes{};
};

}  // namespace vern::content
