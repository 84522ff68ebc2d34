// The text half of the graphics state.
#pragma once

#include "content/list/display_list.h"

namespace vern::content {

struct TextState {
    static constexpr uint16_t kInvisible = 3;

    bool fills() const { return renderMode < 8 && renderMode % 2 == 0; }
    bool strokes() const { return renderMode < 8 && (renderMode % 4 == 1 || renderMode % 4 == 2); }
    bool clips() const { return renderMode >= 4 && renderMode < 8; }

    FixedMatrix matrix = kIdentityMatrix;  // of the line; showing text does not change it
    FixedPoint position{};                 // where the next string begins, in runs that measure

    PDFont font = nullptr;
    Fixed size = 0;
    Fixed charSpacing = 0;
    Fixed wordSpacing = 0;
    Fixed horizontalScale = kFixedOne;
    Fixed leading = 0;  // the step of T*, which is the operand of TL negated
    Fixed rise = 0;

    uint16_t renderMode = 0;
    uint16_t depth = 0;  // of BT; a glyph procedure adds 1 while it is drawn and 2 while it is measured
    bool clipPending = false;
};

// A string that is being shown, or one string of a TJ array.
struct PDTextRunInfo {
    PDFont font;
    bool isPiece;
    const PDTextRec* text;
    Bytes string;  // all of it
    uint16_t drawnLength;
    uint16_t characterOffset;  // of a piece within its array
    FixedPoint offset;         // of a piece from `text->start`
    Fixed width;               // in ems: of the piece, or else `text->width`
};

// Characters that are drawn in a colour of their own. They are counted in the order in which the page shows them.
struct PDContentHighlight {
    int32_t first;
    int32_t last;
    KSAtom colorSpace;  // DeviceGray, DeviceRGB or DeviceCMYK
    Fixed components[4];
    bool underline;
};

}  // namespace vern::content
