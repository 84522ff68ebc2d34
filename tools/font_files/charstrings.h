// Glyphs from charstrings, and charstrings from glyphs. Neither kind is encrypted here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/font_files/glyph.h"

namespace vern::tools {

// Knows only the operators that the URW text fonts use, and throws at any other.
Glyph readCharString(std::string_view name, std::string_view code);

// Interpolates between masters that have the same stems and segments. It calls on `blendSubroutines`.
std::string blendedCharString(const PerMaster<Glyph>& masters);

std::vector<std::string> blendSubroutines();

// Blending more values at once would overflow the operand stack.
inline constexpr int kMaxBlendedValues = 4;
// The entry of OtherSubrs that blends one value. The next blends two, and so on.
inline constexpr int kFirstBlendOtherSubr = 14;

}  // namespace vern::tools
