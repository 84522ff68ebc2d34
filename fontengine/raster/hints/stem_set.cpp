#include "fontengine/raster/hints/stem_set.h"

#include <algorithm>
#include <array>

#include "fontengine/raster/hints/stem_graph.h"

namespace vern::fontengine {
namespace {

bool contains(const Stem& outer, const Stem& inner) {
    return outer.hint.low <= inner.hint.low && inner.hint.high <= outer.hint.high;
}

void raiseTo(Stem& stem, Wide low) { stem.shift(std::max<Wide>(low - stem.fitLow, 0)); }
void lowerTo(Stem& stem, Wide high) { stem.shift(std::min<Wide>(high - stem.fitHigh, 0)); }

// Moves `stem` to the edge that it shares with `other`; false when there is none.
bool joinSharedEdge(Stem& stem, const Stem& other) {
    if (stem.deviceLow == other.deviceLow)
        stem.shift(other.fitLow - stem.fitLow);
    else if (stem.deviceHigh == other.deviceHigh)
        stem.shift(other.fitHigh - stem.fitHigh);
    else
        return false;
    return true;
}

void keepInside(Stem& stem, const Stem& outer) {
    raiseTo(stem, outer.fitLow);
    lowerTo(stem, outer.fitHigh);
}

}  // namespace

Stem* StemSet::find(const StemHint& hint) {
    for (Stem& stem : stems_)
        if (stem.hint.low == hint.low && stem.hint.high == hint.high) return &stem;
    return nullptr;
}

bool StemSet::record(const StemHint& hint) {
    if (Stem* known = find(hint)) return known->inUse = true;
    if (stems_.size() == kMaxStemsPerAxis) return false;

    Stem stem{hint, font_->transform.toDevice(hint.axis, hint.low), font_->transform.toDevice(hint.axis, hint.high)};
    place(stem, fitStem(*font_, hint));
    const auto above = std::find_if(stems_.begin(), stems_.end(), [&](const Stem& s) { return s.hint.low > hint.low; });
    stems_.insert(above, stem);
    return true;
}

void StemSet::retireAll() {
    for (Stem& stem : stems_) stem.inUse = false;
}

void StemSet::noteEdge(Wide position, bool isLowEdge, Wide from, Wide to) {
    constexpr Wide kReach = widen(3);
    Stem* nearest = nullptr;
    Wide least = kReach + 1;
    for (Stem& stem : stems_) {
        const Wide distance = absolute((isLowEdge ? stem.hint.low : stem.hint.high) - position);
        if (!stem.inUse || distance >= least) continue;
        nearest = &stem;
        least = distance;
    }
    if (!nearest) return;
    nearest->extentMin = std::min<Wide>(nearest->extentMin, narrow(std::min(from, to)));
    nearest->extentMax = std::max<Wide>(nearest->extentMax, narrow(std::max(from, to)));
}

void StemSet::fitAll() {
    for (Stem& stem : stems_) place(stem, fitStemToZones(*font_, stem.hint));
    for (Stem& stem : stems_) constrain(stem);
    fitChains(stems_, font_->expansionFactor);
    fitRemaining();
}

bool StemSet::fitGroup(std::span<const StemHint> group) {
    for (const StemHint& hint : group)
        if (!record(hint)) return false;
    for (Stem& stem : stems_) constrain(stem);

    // The chain ends at the first stem below its top that an earlier group has fixed.
    std::array<Stem*, kMaxStemsPerAxis> chain;
    size_t length = 0;
    for (auto hint = group.rbegin(); hint != group.rend(); ++hint) {
        chain[length++] = find(*hint);
        if (length > 1 && chain[length - 1]->fixed) break;
    }
    if (length > 1) fitChain({chain.data(), length}, font_->expansionFactor, ChainSource::ListedGroup);
    return true;
}

void StemSet::fitRemaining() {
    for (Stem& stem : stems_)
        if (stem.inLongChain) trimToWidth(stem);
    for (Stem& stem : stems_)
        if (!stem.fixed) fitAmongFixed(stem);
}

std::optional<EdgePair> StemSet::fittedEdges(const StemHint& hint) {
    const Stem* stem = find(hint);
    if (!stem) return {};
    const Wide centre = font_->transform.toCharacter(hint.axis, (stem->fitLow + stem->fitHigh) / 2);
    return edgesAround(hint, centre, stem->halfWidth, true);
}

// Takes the pixels whose centres the stem covers, or which it touches when it will be stroked.
void StemSet::place(Stem& stem, const StemFit& fit) const {
    const Wide inset = font_->stroked ? 0 : kHalfPixel;
    const Wide offset = fit.deviceCentre - (stem.deviceLow + stem.deviceHigh) / 2;
    stem.fitLow = floorTo(stem.deviceLow + offset + inset);
    stem.fitHigh = std::max(floorTo(stem.deviceHigh + offset - inset), stem.fitLow) + kPixel;
    stem.halfWidth = fit.halfWidth;
    stem.fixed = fit.inZone;
}

// Undoes what rounding has done to the order of a stem and its neighbours.
void StemSet::constrain(Stem& stem) const {
    if (stem.fixed) return;
    for (const Stem& other : stems_) {
        if (&other == &stem) continue;
        const bool inner = contains(other, stem);
        if (stem.hint.axis == kAxisX && (other.fixed || inner) && joinSharedEdge(stem, other)) continue;
        if (inner)
            keepInside(stem, other);
        else if (stem.hint.low >= other.hint.high)
            raiseTo(stem, other.fixed ? other.fitHigh : other.fitLow);
        else if (stem.hint.high <= other.hint.low && other.fixed)
            lowerTo(stem, other.fitLow);
    }
}

// The pixels that a stem took may be more, or fewer, than it needs at the width at which it is drawn.
// Filled or stroked, a stem that width touches at most one pixel more than its whole pixels, and
// it is given room for all of them wherever it falls.
void StemSet::trimToWidth(Stem& stem) const {
    const Wide drawn = font_->transform.toDevice(stem.hint.axis, 2 * stem.halfWidth);
    const Wide needed = floorTo(drawn) + kPixel;
    const Wide margin = (needed - stem.fitWidth()) / 2;
    stem.fitLow = floorTo(stem.fitLow - margin);
    stem.fitHigh = floorTo(stem.fitHigh + margin);
}

void StemSet::fitAmongFixed(Stem& stem) const {
    place(stem, fitStem(*font_, stem.hint));
    constrain(stem);
    for (const Stem& other : stems_) {
        if (!other.fixed) continue;
        if (joinSharedEdge(stem, other)) break;
        if (contains(other, stem)) {
            // It keeps its share of the margins that the outer stem leaves on either side.
            const Wide share = over(stem.hint.low - other.hint.low, other.hint.width() - stem.hint.width());
            stem.shift(other.fitLow + roundTo(times(other.fitWidth() - stem.fitWidth(), share)) - stem.fitLow);
        } else if (stem.hint.low > other.hint.low) {
            raiseTo(stem, other.fitLow);
        } else if (stem.hint.high < other.hint.high) {
            lowerTo(stem, other.fitHigh);
        }
    }
    stem.fixed = true;
}

}  // namespace vern::fontengine
