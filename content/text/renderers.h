// Filled glyphs. The graphics library asks for them straight on its device context, or else as a bitmap.
#pragma once

#include <optional>

#include "content/graphics_state.h"
#include "content/text/glyph_run.h"

namespace vern::content {

// Whether the pass has a text server of a kind that fills glyphs.
bool canRenderText(const Machine& machine);

// `paint` is the port's colour already.
void fillText(Machine& machine, const PDTextGlyphRun& run, const Paint& paint);
void clipToText(Machine& machine, std::span<const PDTextGlyphRun> runs);

// How a box of the device lies in the port's clip, as kFSClipNone, kFSClipRect or kFSClipComplex; nothing if it is
// hidden. The other arguments are those that a text renderer is given.
std::optional<int32_t> clipModeOf(Rect16 box, uint32_t flags, GFPort port, Rect16 clipBox);

// Text servers take these colours alone.
constexpr bool serverTakesColor(const Paint& paint) {
    return paint.family == "DeviceGray"_atom || paint.family == "DeviceRGB"_atom;
}

// A rectangle as a device context wants it.
constexpr Rect16 upsideDown(Rect16 rect) { return {rect.left, rect.yMax, rect.right, rect.yMin}; }

}  // namespace vern::content
