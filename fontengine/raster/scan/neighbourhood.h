// Which of the eight pixels around one belong to the same part of the glyph, and what that allows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "fontengine/raster/scan/span_image.h"

namespace vern::fontengine {

// Also the bits of a neighbour mask, which two places of rotation turn by a quarter.
enum Direction : uint8_t { kUpLeft, kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft };

// `dx` and `dy` are -1, 0 or 1, and not both 0.
Direction directionOf(int32_t dx, int32_t dy);

struct SpanPixel {
    Span* span;
    int32_t column;
};

struct NeighbourMasks {
    uint8_t present = 0;
    uint8_t original = 0;  // also those that the separation has taken away
};

// Nothing when the contours around the pixel are too tangled to tell.
std::optional<NeighbourMasks> ownNeighbours(const SpanImage& image, SpanPixel pixel);

// A way to get a pixel away from another.
struct Remedy {
    int score = 0;                  // 0 ends a list
    std::optional<Direction> move;  // else the pixel is removed
};

using Remedies = std::array<Remedy, 3>;

// The best first; none for a pixel that its own part cannot spare.
Remedies remediesFor(NeighbourMasks neighbours, Direction contact);

}  // namespace vern::fontengine
