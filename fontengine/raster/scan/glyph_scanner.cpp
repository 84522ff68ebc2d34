/*
 * Records the contours of a glyph as rings of nodes, then turns them into runs of pixels.
 * `configure` comes before any path; between `begin` and `end`, each subpath is gathered in
 * `contour_` and traced when it closes, which leaves a node at every crossing of a row's centre
 * line and at the corners worth keeping. `toRuns` then sorts the crossings into rows, pairs them
 * into spans and lets dropout control and separation adjust these. Tips and spans point at the
 * nodes, so the nodes must outlive them.
 */
#include "fontengine/raster/scan/glyph_scanner.h"

#include <algorithm>

#include "fontengine/raster/scan/separation.h"

namespace vern::fontengine {
namespace {

constexpr size_t kMaxNodes = 4096;
constexpr size_t kMaxPoints = 1 << 15;
constexpr Wide kLargestCoordinate = widen(4096);  // ten ems of the largest font that gets here

// By how much an edge is drawn in, from its slope dx/dy: the flatter, the further.
struct SlopeClass {
    Wide below;
    Fixed inset;
};
// Searched upwards, so the limits must ascend and the last must exceed every slope. An edge at 45
// degrees has slope 0x10000 and falls in the second class, drawn in by about 0.29 of a pixel.
constexpr SlopeClass kSlopeClasses[] = {
    {0x21B5, 0x1000},   // to 7.5 degrees from the vertical
    {0x14DA0, 0x4AFB},  // to 52.5
    {0x26A0A, 0x5DB4},  // to 67.5
    {0x79883, 0x6F26},  // to 82.5
    {INT64_MAX, 0x8000},
};

uint8_t slopeClassOf(Wide slope) {
    uint8_t index = 0;
    while (absolute(slope) >= kSlopeClasses[index].below) ++index;
    return index;
}

// The crossings themselves move, so that dropout control follows the thinned contour.
void drawIn(Node& left, Node& right) {
    // Taken before the edges move. Two edges of the second class half a pixel apart would pass
    // each other, so both end up here and the stroke still gets its pixel.
    const Fixed middle = (left.x + right.x) / 2;
    left.x += kSlopeClasses[left.slopeClass].inset;
    right.x -= kSlopeClasses[right.slopeClass].inset;
    if (left.x > right.x) left.x = right.x = middle;
}

int signOf(Wide value) { return (value > 0) - (value < 0); }

}  // namespace

ScanSettings ScanSettings::of(const RasterFont& font) {
    constexpr Wide kSmallBelow = widen(34);
    const LinearMap& map = font.transform.inverse();
    return {font.flatness,
            font.size < kSmallBelow,
            font.hasThinStems(),
            font.crowded,
            font.flips.exchange ? LinearMap{map.c, map.d, map.a, map.b} : map,
            font.flips};
}

// `curveTo` in the base class reads its own flatness and flips, hence the copies.
void GlyphScanner::configure(const ScanSettings& settings) {
    settings_ = settings;
    flatness_ = settings.flatness;
    flips_ = settings.flips;
}

void GlyphScanner::begin() {
    contour_.clear();
    pointCount_ = contourStart_ = 0;
    nodes_.truncate(0);
    tips_.clear();
    // First above last means that no row has a crossing, which `toRuns` tests for.
    firstRow_ = INT32_MAX;
    lastRow_ = INT32_MIN;
}

void GlyphScanner::moveTo(FixedPoint to) {
    closePath();
    lineTo(to);
}

void GlyphScanner::lineTo(FixedPoint to) {
    Point point = Point::of(to);
    if (++pointCount_ > kMaxPoints || std::max(absolute(point.x), absolute(point.y)) > kLargestCoordinate)
        fail(Result::NoMemory);
    // No corner may lie on a centre line, or it would be unclear whether the contour crosses it.
    if (point.y - floorTo(point.y) == kHalfPixel) ++point.y;
    // Repeated points are counted above but not stored; `closePath` compares the two. A box
    // squeezed to no width may store two points yet count four, and is traced.
    if (contour_.empty() || point != contour_.back()) contour_.push_back(point);
}

void GlyphScanner::closePath() {
    // A lone segment draws nothing, but a shape that hinting has squeezed into one is still a stroke.
    if (pointCount_ - contourStart_ > 2 && contour_.size() > 1) traceContour();
    contour_.clear();
    contourStart_ = pointCount_;
}

void GlyphScanner::traceContour() {
    if (contour_.back() != contour_.front()) contour_.push_back(Point(contour_.front()));
    const size_t firstNode = nodes_.size(), firstTip = tips_.size();

    // The contour is closed by now and has no repeated neighbours, so this last segment is never
    // of zero length.
    Point incoming = contour_.back() - contour_[contour_.size() - 2];
    for (size_t i = 0; i + 1 < contour_.size(); ++i) {
        const Point outgoing = contour_[i + 1] - contour_[i];
        addCorner(contour_[i], incoming, outgoing);
        addCrossings(contour_[i], contour_[i + 1]);
        incoming = outgoing;
    }
    // A contour that slips between two centre lines leaves nothing. Its tips go with its nodes, as
    // they point at them.
    if (!linkContour(firstNode)) {
        nodes_.truncate(firstNode);
        tips_.resize(firstTip);
    }
}

void GlyphScanner::addCorner(Point corner, Point incoming, Point outgoing) {
    const int before = signOf(incoming.x), after = signOf(outgoing.x);
    if (before == after && signOf(incoming.y) == signOf(outgoing.y) && !settings_.keepsEveryCorner) return;

    Node& node = addNode(corner.x, corner.y);
    // Vertical counts as a direction of its own: going left and then straight up makes a tip that
    // points left, and so does going from there to the right.
    if (before != after) tips_.push_back({&node, after > before});
}

void GlyphScanner::addCrossings(Point from, Point to) {
    // The rows whose centre lines lie between the two.
    const int32_t first = nearestBoundary(std::min(from.y, to.y)), limit = nearestBoundary(std::max(from.y, to.y));
    if (first == limit) return;
    firstRow_ = std::min(firstRow_, first);
    lastRow_ = std::max(lastRow_, limit - 1);

    const Point delta = to - from;
    // Not a division by zero: a level segment has returned above.
    const Wide slope = widen(delta.x) / delta.y;
    const uint8_t slopeClass = slopeClassOf(slope);
    const bool rising = delta.y > 0;
    for (int32_t i = 0; i < limit - first; ++i) {
        // Follows the contour's direction, because `linkContour` builds the ring from the order in
        // which nodes were added.
        const int32_t row = rising ? first + i : limit - 1 - i;
        const Wide y = widen(row) + kHalfPixel;
        // The second half pixel only rounds the shift to the nearest unit.
        Node& node = addNode(from.x + (((y - from.y) * slope + kHalfPixel) >> 16), y);
        node.isCrossing = true;
        node.rising = rising;
        node.slopeClass = slopeClass;
        node.row = row;
    }
}

Node& GlyphScanner::addNode(Wide x, Wide y) {
    if (nodes_.size() == kMaxNodes) fail(Result::NoMemory);
    Node& node = nodes_.add({});
    node.x = static_cast<Fixed>(x);
    node.y = static_cast<Fixed>(y);
    return node;
}

// Makes a ring of the nodes from `firstNode` on; false when none of them is a crossing.
bool GlyphScanner::linkContour(size_t firstNode) {
    // Found beforehand so that the first crossing can link back to it, which closes the ring of
    // crossings in the same pass.
    Node* lastCrossing = nullptr;
    for (size_t i = nodes_.size(); i > firstNode && !lastCrossing; --i)
        if (nodes_[i - 1].isCrossing) lastCrossing = &nodes_[i - 1];
    if (!lastCrossing) return false;

    Node* last = &nodes_[nodes_.size() - 1];
    for (size_t i = firstNode; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        node.previous = last;
        last = last->next = &node;
        if (!node.isCrossing) continue;
        node.previousCrossing = lastCrossing;
        lastCrossing = lastCrossing->nextCrossing = &node;
    }
    return true;
}

// Closed contours cross every centre line an even number of times.
void GlyphScanner::pairCrossings(int32_t y) {
    Span* span = nullptr;
    uint16_t rank = 0;
    for (Node* left = image_.row(y).crossings; left; left = span->right->rightward) {
        Node* right = left->rightward;
        // Ranks keep the order from left to right as it was before `drawIn` moves anything.
        left->rank = rank++;
        right->rank = rank++;
        if (settings_.thinsSlopes) drawIn(*left, *right);
        int32_t first = nearestBoundary(left->x), end = nearestBoundary(right->x);
        // No pixel centre lies between the edges. From 2.6 to 3.3 both boundaries are 3; the
        // middle, 2.95, gives pixel 2.
        if (first == end) {
            first = pixelAt((left->x + right->x) / 2);
            end = first + 1;
        }
        span = &image_.addSpan({y, first, end, left, right, nullptr, nullptr, false, false}, span);
        left->span = right->span = span;
    }
}

void GlyphScanner::toRuns(RunArray& runs) {
    runs.clear();
    if (firstRow_ > lastRow_) return;

    image_.reset(firstRow_, lastRow_);
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].isCrossing) image_.addCrossing(nodes_[i]);
    // Every row needs its spans before dropout control starts, since that joins a row to the one
    // below. Thinning moves the nodes themselves, so this runs once for each traced glyph.
    for (int32_t y = firstRow_; y <= lastRow_; ++y) pairCrossings(y);

    controlDropouts(image_, tips_);
    if (settings_.separates) separateParts(image_, settings_.toCharacter);
    image_.toRuns(runs);
}

}  // namespace vern::fontengine
