// Finds where in a font's design space blended values, such as a stem and a width, meet targets.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "fontengine/blend.h"

namespace vern::fontengine {

// An axis that the solver may move along.
struct FreeAxis {
    int axis = 0;
    Fixed low = 0;
    Fixed high = kFixedOne;
};

// The blend of `masterValues` should come to `target`.
struct DesignGoal {
    Fixed target = 0;
    std::array<Fixed, kMaxMasters> masterValues{};
};

// How far one glyph bears being pushed. Four bounds for each of the two free axes: its lowest
// value with the other axis at 0 and at 1, then its highest likewise.
using DesignLimits = std::array<Fixed, 8>;

struct DesignSolution {
    DesignVector coords;
    WeightVector weights;
};

// Moves one or two free axes from `start` to meet as many goals. Where both cannot be met the first
// is kept as well as it can be; under `limits` the second. Answers nothing for an incomplete map,
// a bad axis or range, and a single axis that has no effect on its goal.
std::optional<DesignSolution> MMSolveDesignVector(const MMCornerMap& map, const DesignVector& start,
                                                  std::span<const FreeAxis> freeAxes, std::span<const DesignGoal> goals,
                                                  const DesignLimits* limits = nullptr);

}  // namespace vern::fontengine
