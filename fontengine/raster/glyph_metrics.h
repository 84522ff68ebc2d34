// What a glyph's program says about its place in a line of text.
#pragma once

#include "fontengine/arithmetic.h"

namespace vern::fontengine {

struct GlyphMetrics {
    // Which of the character-space values the caller has filled in, to be used in place of the glyph's.
    enum class Override { None, AdvanceX, BearingAndAdvanceX, All };

    Override override = Override::None;
    FixedPoint sideBearing{};  // character space
    FixedPoint advance{};
    FixedPoint deviceSideBearing{};
    FixedPoint deviceAdvance{};
};

}  // namespace vern::fontengine
