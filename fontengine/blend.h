// The design space of a multiple-master font, and the weights that blend its masters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "fontengine/font_desc.h"
#include "support/bytes.h"

namespace vern::fontengine {

class LoadedFont;

// Which master sits at which corner of the design cube. Bit a of a corner is set when axis a is 1.
class MMCornerMap {
public:
    // No axes and no masters; never complete.
    MMCornerMap() = default;

    // Nothing for counts beyond the limits, or for more masters than corners.
    static std::optional<MMCornerMap> create(int axisCount, int masterCount);

    int axisCount() const { return axisCount_; }
    int masterCount() const { return masterCount_; }

    // Nothing unless every coordinate is exactly 0 or 1.
    std::optional<int> cornerIndex(const DesignVector& coords) const;

    // False when the position is not a vacant corner among the first kMaxMasters.
    bool setCornerMaster(int master, const DesignVector& position);

    // Whether the masters fill the first corners. What follows needs a complete map.
    bool isComplete() const;

    int masterAt(int corner) const { return masterAt_[corner]; }
    WeightVector weightsFromCoords(const DesignVector& coords) const;

    // How much a corner counts at these coordinates, leaving out the axes whose bits are set.
    Fixed shareOf(int corner, const DesignVector& coords, unsigned ignoredAxes = 0) const;

private:
    static constexpr uint8_t kVacant = 0xFF;

    uint8_t axisCount_ = 0;
    uint8_t masterCount_ = 0;
    std::array<uint8_t, kMaxMasters> masterAt_{};  // a master further out can never be used
};

struct DesignAxis {
    String name;
    Vector<DesignMapPoint> map;  // as the font gives it: it may be empty, or out of order
};

struct T1BlendRec {
    WeightVector weightVector{};  // the font's own
    uint16_t axisCount = 0;       // either count is 0 when the font does not say
    uint16_t masterCount = 0;
    MMCornerMap cornerMap;
    Vector<DesignAxis> axes;  // axisCount of them
};

// The weights at normalised coordinates: by the font's own programs if it has them, else by its
// corner map. False, with `weights` untouched, when neither serves.
bool MMDesignToWeights(const LoadedFont& font, const DesignVector& coords, WeightVector& weights);

// What a font's NDV and CDV programs reach through `load` and `store`.
struct DesignRegistry {
    WeightVector weights{};
    DesignVector normalized{};
    DesignVector user{};
    int masterCount = 0;
    int axisCount = 0;
};

// Runs a subroutine of the font as a conversion program. The charstring interpreter defines it.
bool runDesignProgram(const LoadedFont& font, Bytes program, DesignRegistry& registry);

}  // namespace vern::fontengine
