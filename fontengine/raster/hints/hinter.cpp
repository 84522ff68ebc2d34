/*
 * Runs a glyph's hints through one of several passes and maps its points with the edge lists that
 * result. Stems reach edges_ either fitted on the spot or looked up in stems_, which a collecting
 * pass fills. The first coordinate mapped through the lists finishes them, and a stem added after
 * that empties them. startGlyph() comes once per glyph and startPass() before each attempt,
 * because pass_, globalFitFailed_ and maySeparate_ carry over what a failed attempt has settled.
 */
#include "fontengine/raster/hints/hinter.h"

#include <algorithm>

#include "fontengine/results.h"

namespace vern::fontengine {

void Hinter::startGlyph(const RasterFont& font, Hinting hinting) {
    font_ = &font;
    hinting_ = hinting == Hinting::On && font.hinted;
    diagonal_ = font.transform.forward().isDiagonal();
    pass_ = hinting_ && font.fitsGlobally ? Pass::Collect : Pass::Plain;
    globalFitFailed_ = false;
    maySeparate_ = font.crowded;
}

void Hinter::startPass() {
    clearEdges();
    separated_ = false;
    counterArguments_.clear();
    // Only a collecting pass empties the stem sets; the fitted pass needs what was left in them.
    if (isCollecting())
        for (StemSet& stems : stems_) stems.reset(*font_);
}

bool Hinter::addStem(const StemHint& stem) {
    if (!hintsAlong(stem.axis)) return true;
    if (pass_ == Pass::Plain) {
        const StemFit fit = fitStemToZones(*font_, stem);
        const Wide centre = font_->transform.toCharacter(stem.axis, fit.deviceCentre);
        addEdges(stem.axis, edgesAround(stem, centre, fit.halfWidth, fit.inZone));
        return true;
    }

    StemSet& stems = stems_[stem.axis];
    // The fitted pass records nothing and only looks up stems that were collected before.
    if (pass_ != Pass::Fitted && !stems.record(stem)) return giveUpGlobalFit();
    if (isCollecting()) return true;
    // This stem may have come after the counter groups were placed, so it is fitted before the
    // lookup.
    if (pass_ == Pass::CounterControlled) stems.fitRemaining();
    const std::optional<EdgePair> edges = stems.fittedEdges(stem);
    if (!edges) fail(Result::Failed);
    addEdges(stem.axis, *edges);
    return true;
}

// Three stems that keep equal distances, as in an m.
bool Hinter::addTripleStem(std::array<StemHint, 3> stems) {
    const Axis axis = stems.front().axis;
    if (!hintsAlong(axis)) return true;
    if (pass_ != Pass::Plain)
        return std::all_of(stems.begin(), stems.end(), [this](const StemHint& stem) { return addStem(stem); });

    std::sort(stems.begin(), stems.end(), [](const StemHint& a, const StemHint& b) { return a.centre() < b.centre(); });
    std::array<Wide, 3> centres, halfWidths;
    for (size_t i = 0; i < stems.size(); ++i) {
        const StemFit fit = fitStem(*font_, stems[i]);
        centres[i] = font_->transform.toCharacter(axis, fit.deviceCentre);
        halfWidths[i] = fit.halfWidth != 0 ? fit.halfWidth : stems[i].width() / 2;
    }
    const bool stretched = centres[2] - centres[0] > stems[2].centre() - stems[0].centre();
    const auto [smaller, larger] = std::minmax({centres[1] - centres[0], centres[2] - centres[1]});
    // Centres 100, 200 and 300 fitted to 98, 205 and 304 span 206 instead of 200, so the smaller
    // gap, 99, is used twice and gives 98, 197 and 296. A span that did not grow takes the larger
    // gap.
    const Wide distance = stretched ? smaller : larger;
    for (int i = 0; i < 3; ++i) addEdges(axis, edgesAround(stems[i], centres[0] + i * distance, halfWidths[i], true));
    return true;
}

// Answers false at most once per glyph: with maySeparate_ off, the next attempt moves no stems
// apart.
bool Hinter::replaceHints() {
    // The new hints would not know of the separation, and the glyph would tear where they meet.
    if (separated_) return maySeparate_ = false;
    clearEdges();
    if (isCollecting())
        for (StemSet& stems : stems_) stems.retireAll();
    return true;
}

bool Hinter::requestGlobalFit() {
    // After a failed global fit the request is passed over, or the glyph could swing between the
    // two passes without end.
    if (!hinting_ || pass_ != Pass::Plain || globalFitFailed_) return true;
    pass_ = Pass::Collect;
    return false;
}

bool Hinter::giveUpGlobalFit() {
    globalFitFailed_ = true;
    pass_ = Pass::Plain;
    return false;
}

void Hinter::addCounterArguments(std::span<const Fixed> arguments) {
    constexpr size_t kMaxArguments = 300;
    if (pass_ == Pass::Plain) return;
    if (counterArguments_.size() + arguments.size() > kMaxArguments) fail(Result::Failed);
    counterArguments_.insert(counterArguments_.end(), arguments.begin(), arguments.end());
}

bool Hinter::controlCounters(Point sideBearing) {
    std::span<const Fixed> arguments = counterArguments_;
    // Both axes read from one list, Y first, and each call moves `arguments` past what it has
    // used.
    for (Axis axis : {kAxisY, kAxisX}) {
        if (!fitCounterGroups(axis, sideBearing[axis], arguments)) return giveUpGlobalFit();
        stems_[axis].fitRemaining();
    }
    counterArguments_.clear();
    pass_ = Pass::CounterControlled;
    return true;
}

// Takes a count of groups off `arguments`, then each stem's distance from the one before and its
// width, which is negative for the last of a group.
bool Hinter::fitCounterGroups(Axis axis, Wide origin, std::span<const Fixed>& arguments) {
    if (arguments.empty()) return false;
    const int32_t groups = pixelAt(arguments.front());
    arguments = arguments.subspan(1);

    std::array<StemHint, kMaxStemsPerAxis> group;
    for (int32_t i = 0; i < groups; ++i) {
        size_t count = 0;
        for (bool last = false; !last; ++count, arguments = arguments.subspan(2)) {
            if (arguments.size() < 2 || arguments[1] == 0 || count == group.size()) return false;
            // From an origin of 50, the arguments 30, 80, 100, -80 give stems 80 to 160 and 180 to
            // 260. The last distance leads to the far edge, 160 + 100, and the negative width runs
            // back from there.
            group[count] =
                StemHint::of(axis, (count > 0 ? group[count - 1].high : origin) + arguments[0], arguments[1]);
            last = arguments[1] < 0;
        }
        if (!stems_[axis].fitGroup({group.data(), count})) return false;
    }
    // A negative count skips the loop and is refused here.
    return groups >= 0;
}

void Hinter::noteSegment(Point from, Point to) {
    constexpr Wide kLargestDrift = widen(2), kShortestEdge = widen(15);
    const Point delta = to - from;
    for (Axis axis : {kAxisX, kAxisY}) {
        const Axis along = otherAxis(axis);
        // A segment from (100, 0) to (102, 50) drifts by 2 and runs for 50, so it counts as an
        // upright edge at 101. No segment can pass for both axes.
        if (absolute(delta[axis]) > kLargestDrift || absolute(delta[along]) < kShortestEdge) continue;
        // Outlines run anticlockwise: down the left of a stem, and rightwards along its bottom.
        const bool isLowEdge = axis == kAxisX ? delta.y < 0 : delta.x > 0;
        stems_[axis].noteEdge((from[axis] + to[axis]) / 2, isLowEdge, from[along], to[along]);
    }
}

void Hinter::fitCollectedStems() {
    for (StemSet& stems : stems_) stems.fitAll();
    // startPass() now leaves the stem sets alone, so the fitted stems last into the next run.
    pass_ = Pass::Fitted;
}

Point Hinter::map(Point point) {
    if (!hinting_) return font_->transform.forward()(point);
    if (isCollecting()) return point;
    const Point mapped{mapAlong(kAxisX, point.x), mapAlong(kAxisY, point.y)};
    // With a diagonal transform the edge lists already give device coordinates, and applying it
    // again would scale twice.
    return diagonal_ ? mapped : font_->transform.forward()(mapped);
}

// A stem that arrives once points have been mapped starts a new set of hints.
void Hinter::addEdges(Axis axis, const EdgePair& pair) {
    if (finished_) clearEdges();
    edges_[axis].add(pair);
}

void Hinter::clearEdges() {
    for (EdgeList& edges : edges_) edges.clear();
    // Makes the next mapped coordinate build both maps again, even if only one axis gets new
    // stems.
    finished_ = false;
}

void Hinter::finishEdges() {
    const Transform& transform = font_->transform;
    for (Axis axis : {kAxisX, kAxisY}) {
        // Targets have to move before finish() reads them. A move on either axis, or in an earlier
        // set of hints of this pass, stays noted for replaceHints().
        if (maySeparate_) separated_ |= edges_[axis].separate(transform.toCharacter(axis, kPixel));
        edges_[axis].finish(diagonal_ ? transform.toDevice(axis, widen(1)) : widen(1));
    }
    finished_ = true;
}

}  // namespace vern::fontengine
