#include "fontengine/raster/hints/stem_graph.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <tuple>

namespace vern::fontengine {
namespace {

constexpr int kNone = -1;

// How far two stems run side by side; negative when they do not.
Wide sharedExtent(const Stem& a, const Stem& b) {
    return std::min(a.extentMax, b.extentMax) - std::max(a.extentMin, b.extentMin);
}

Wide gapBetween(const Stem& lower, const Stem& upper) { return upper.deviceLow - lower.deviceHigh; }

bool enclosesCounter(const Stem& lower, const Stem& upper) {
    const Wide shared = sharedExtent(lower, upper);
    const Wide shorter = std::min(lower.extentMax - lower.extentMin, upper.extentMax - upper.extentMin);
    return lower.hint.high <= upper.hint.low && shared > 0 && shorter <= 2 * shared;
}

// What is left of a stretch, in whole units, when others are taken out of it.
class Uncovered {
public:
    Uncovered(int32_t from, int32_t to) : pieces_{{{from, to}}} {}

    // Does nothing when the rest would be in too many pieces.
    void subtract(int32_t from, int32_t to) {
        if (from >= to) return;
        std::array<Piece, kMaxPieces + 1> rest;
        size_t count = 0;
        for (const Piece& piece : std::span(pieces_).first(count_)) {
            if (piece.from < from) rest[count++] = {piece.from, std::min(piece.to, from)};
            if (piece.to > to) rest[count++] = {std::max(piece.from, to), piece.to};
        }
        if (count > kMaxPieces) return;
        std::copy_n(rest.begin(), count, pieces_.begin());
        count_ = count;
    }

    int64_t length() const {
        int64_t sum = 0;
        for (const Piece& piece : std::span(pieces_).first(count_)) sum += piece.to - piece.from;
        return sum;
    }

private:
    struct Piece {
        int32_t from, to;
    };
    static constexpr size_t kMaxPieces = 12;

    std::array<Piece, kMaxPieces> pieces_;
    size_t count_ = 1;
};

// A counter is seen as one unless the stems between its two hide more than half of it.
bool isVisible(std::span<const Stem> stems, int lower, int upper) {
    Uncovered open(pixelAt(std::max(stems[lower].extentMin, stems[upper].extentMin)),
                   pixelAt(std::min(stems[lower].extentMax, stems[upper].extentMax)));
    const int64_t whole = open.length();
    for (int i = lower + 1; i < upper; ++i) {
        open.subtract(pixelAt(stems[i].extentMin), pixelAt(stems[i].extentMax));
        if (2 * open.length() < whole) return false;
    }
    return open.length() > 0;
}

class StemGraph {
public:
    explicit StemGraph(std::span<Stem> stems) : stems_(stems), count_(static_cast<int>(stems.size())) {
        for (int upper = 0; upper < count_; ++upper)
            for (int lower = 0; lower < upper; ++lower)
                facing_[upper][lower] = enclosesCounter(stems[lower], stems[upper]) && isVisible(stems, lower, upper);
    }

    // The longest chain that has a stem left to place, from the top; empty when there is none.
    std::span<Stem* const> nextChain() {
        const int deepest = measureDepths();
        if (deepest == kNone) return {};
        size_t length = 0;
        if (const int above = nearestAbove(deepest); above != kNone) chain_[length++] = &stems_[above];
        for (int i = deepest; i != kNone; i = predecessor_[i]) chain_[length++] = &stems_[i];
        return {chain_.data(), length};
    }

private:
    // Links each free stem to the one below that makes its chain longest; answers the deepest.
    int measureDepths() {
        int deepest = kNone;
        for (int i = 0; i < count_; ++i) {
            predecessor_[i] = stems_[i].fixed ? kNone : bestBelow(i);
            depth_[i] = stems_[i].fixed ? 0 : 1 + (predecessor_[i] == kNone ? 0 : depth_[predecessor_[i]]);
            if (stems_[i].fixed || (deepest != kNone && depth_[i] <= depth_[deepest])) continue;
            if (predecessor_[i] != kNone || nearestAbove(i) != kNone) deepest = i;
        }
        return deepest;
    }

    int bestBelow(int upper) const {
        const auto merit = [&](int i) {
            return std::tuple(depth_[i], sharedExtent(stems_[i], stems_[upper]), -gapBetween(stems_[i], stems_[upper]));
        };
        int best = kNone;
        for (int i = 0; i < upper; ++i)
            if (facing_[upper][i] && (best == kNone || merit(i) > merit(best))) best = i;
        return best;
    }

    // The stems are in order, so the first one found has the smallest gap.
    int nearestAbove(int lower) const {
        for (int i = lower + 1; i < count_; ++i)
            if (facing_[i][lower]) return i;
        return kNone;
    }

    std::span<Stem> stems_;
    int count_;
    std::array<std::bitset<kMaxStemsPerAxis>, kMaxStemsPerAxis> facing_;  // by upper, then lower stem
    std::array<int, kMaxStemsPerAxis> depth_, predecessor_;
    std::array<Stem*, kMaxStemsPerAxis> chain_;
};

}  // namespace

void fitChains(std::span<Stem> stems, Wide expansionFactor) {
    StemGraph graph(stems);
    for (auto chain = graph.nextChain(); !chain.empty(); chain = graph.nextChain())
        fitChain(chain, expansionFactor, ChainSource::FoundCounters);
}

}  // namespace vern::fontengine
