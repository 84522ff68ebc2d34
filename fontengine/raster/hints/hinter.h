// Takes a glyph's hints as its charstring declares them, and maps its points to the pixel grid.
//
// Most glyphs are hinted in one pass, each stem on its own. For a font that asks for it, a first
// pass only collects stems, which are then fitted together and looked up in a second pass; or the
// glyph lists its groups of stems itself (counter control). Whatever goes wrong with those sends
// the glyph back to the plain pass. An operation that answers false wants the glyph started over.
#pragma once

#include <array>
#include <span>

#include "fontengine/raster/hints/edge_list.h"
#include "fontengine/raster/hints/stem_set.h"
#include "fontengine/raster/path_sink.h"

namespace vern::fontengine {

class Hinter {
public:
    void startGlyph(const RasterFont& font, Hinting hinting);
    void startPass();

    bool addStem(const StemHint& stem);
    bool addTripleStem(std::array<StemHint, 3> stems);
    bool replaceHints();
    bool requestGlobalFit();

    void addCounterArguments(std::span<const Fixed> arguments);
    bool hasCounterArguments() const { return !counterArguments_.empty(); }
    bool controlCounters(Point sideBearing);

    // While collecting, nothing is drawn and the hinter wants to hear of straight stretches.
    bool isCollecting() const { return pass_ == Pass::Collect; }
    void noteSegment(Point from, Point to);
    void fitCollectedStems();

    // From character space to the device, before the flips.
    Point map(Point point);
    bool mapsEachAxisAlone() const { return hinting_ && diagonal_ && !isCollecting(); }
    Wide mapAlong(Axis axis, Wide coordinate) {
        if (!finished_) finishEdges();
        return edges_[axis].map(coordinate);
    }

private:
    enum class Pass { Collect, Fitted, Plain, CounterControlled };

    bool hintsAlong(Axis axis) const { return hinting_ && (axis == kAxisX || font_->hintsHorizontalStems); }
    bool giveUpGlobalFit();
    bool fitCounterGroups(Axis axis, Wide origin, std::span<const Fixed>& arguments);
    void addEdges(Axis axis, const EdgePair& pair);
    void clearEdges();
    void finishEdges();

    const RasterFont* font_ = nullptr;
    bool hinting_ = false;
    bool diagonal_ = false;  // so the edge lists can give device coordinates directly
    Pass pass_ = Pass::Plain;
    bool globalFitFailed_ = false;
    bool maySeparate_ = false;
    bool separated_ = false;  // crowded stems have been moved apart in this pass

    EdgeList edges_[2];
    bool finished_ = false;
    StemSet stems_[2];
    Vector<Fixed> counterArguments_;
};

}  // namespace vern::fontengine
