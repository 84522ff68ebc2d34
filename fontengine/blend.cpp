#include "fontengine/blend.h"

#include <algorithm>

#include "fontengine/loaded_font.h"

namespace vern::fontengine {

std::optional<MMCornerMap> MMCornerMap::create(int axisCount, int masterCount) {
    if (axisCount < 1 || axisCount > kMaxAxes) return std::nullopt;
    if (masterCount < 0 || masterCount > std::min(kMaxMasters, 1 << axisCount)) return std::nullopt;
    MMCornerMap map;
    map.axisCount_ = uint8_t(axisCount);
    map.masterCount_ = uint8_t(masterCount);
    map.masterAt_.fill(kVacant);
    return map;
}

std::optional<int> MMCornerMap::cornerIndex(const DesignVector& coords) const {
    int corner = 0;
    for (int axis = 0; axis < axisCount_; ++axis) {
        if (coords[axis] != 0 && coords[axis] != kFixedOne) return std::nullopt;
        if (coords[axis] != 0) corner |= 1 << axis;
    }
    return corner;
}

bool MMCornerMap::setCornerMaster(int master, const DesignVector& position) {
    const int corner = cornerIndex(position).value_or(kMaxMasters);
    if (master < 0 || master >= masterCount_ || corner >= kMaxMasters || masterAt_[corner] != kVacant) return false;
    masterAt_[corner] = uint8_t(master);
    return true;
}

bool MMCornerMap::isComplete() const {
    return axisCount_ != 0 && std::ranges::count(std::span(masterAt_).first(masterCount_), kVacant) == 0;
}

Fixed MMCornerMap::shareOf(int corner, const DesignVector& coords, unsigned ignoredAxes) const {
    Fixed share = kFixedOne;
    for (int axis = 0; axis < axisCount_; ++axis) {
        if (ignoredAxes >> axis & 1) continue;
        share = fixedMul(share, corner >> axis & 1 ? coords[axis] : fixedSub(kFixedOne, coords[axis]));
    }
    return share;
}

WeightVector MMCornerMap::weightsFromCoords(const DesignVector& coords) const {
    WeightVector weights{};
    for (int corner = 0; corner < masterCount_; ++corner) weights[masterAt_[corner]] = shareOf(corner, coords);
    return weights;
}

bool MMDesignToWeights(const LoadedFont& font, const DesignVector& coords, WeightVector& weights) {
    const T1BlendRec* blend = font.blend();
    if (!blend) return false;

    const T1FontDesc& desc = font.desc();
    DesignRegistry registry{blend->weightVector, coords, coords, blend->masterCount, blend->axisCount};
    for (uint16_t program : {desc.cdv, desc.ndv}) {
        if (program != T1FontDesc::kNoProgram && !runDesignProgram(font, font.subr(program), registry)) return false;
    }
    if (desc.cdv != T1FontDesc::kNoProgram) {
        weights = registry.weights;
    } else if (blend->cornerMap.isComplete()) {
        weights = blend->cornerMap.weightsFromCoords(coords);
    } else {
        return false;
    }
    return true;
}

}  // namespace vern::fontengine
