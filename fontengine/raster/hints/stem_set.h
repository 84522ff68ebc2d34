// All the stems of a glyph along one axis, fitted together so that its counters stay even.
#pragma once

#include <optional>
#include <span>

#include "fontengine/raster/hints/counter_chain.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

class StemSet {
public:
    void reset(const RasterFont& font) {
        font_ = &font;
        stems_.clear();
    }

    // Adds the stem, fitted on its own, unless it is known. False when there are too many.
    bool record(const StemHint& hint);

    // The stems recorded so far no longer describe the segments that follow.
    void retireAll();

    // A stretch of outline that lies at `position` and runs along this axis's stems.
    void noteEdge(Wide position, bool isLowEdge, Wide from, Wide to);

    // Fits everything, finding for itself which stems face each other.
    void fitAll();

    // Records and fits a row of stems that the font has listed, from the lowest.
    bool fitGroup(std::span<const StemHint> group);

    // Settles the widths of the stems in long chains, and places those that no chain or group has.
    void fitRemaining();

    // Nothing for a stem that was not recorded.
    std::optional<EdgePair> fittedEdges(const StemHint& hint);

private:
    Stem* find(const StemHint& hint);
    void place(Stem& stem, const StemFit& fit) const;
    void constrain(Stem& stem) const;
    void trimToWidth(Stem& stem) const;
    void fitAmongFixed(Stem& stem) const;

    const RasterFont* font_ = nullptr;
    Vector<Stem> stems_;  // by increasing low edge
};

}  // namespace vern::fontengine
