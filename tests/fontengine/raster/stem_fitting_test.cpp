// Fitting the stems of a glyph together, on small rows of stems laid out by hand. The font maps
// one character unit to one pixel, so that every figure below is in pixels.
#include <gmock/gmock.h>

#include "fontengine/raster/hints/stem_set.h"

namespace vern::fontengine {
namespace {

constexpr Wide px(double pixels) { return static_cast<Wide>(pixels * kPixel); }

RasterFont unitFont() {
    RasterFont font;
    font.transform = *Transform::of({kFixedOne, 0, 0, kFixedOne});
    return font;
}

// A horizontal stem at its unfitted place, already given the pixels that it covers.
Stem stemAt(Wide low, Wide high, int32_t fitLow, int32_t fitHigh, bool fixed = false) {
    Stem stem{StemHint::of(kAxisY, low, high - low), low, high};
    stem.fitLow = widen(fitLow), stem.fitHigh = widen(fitHigh);
    stem.fixed = fixed;
    return stem;
}

struct Fitted {
    int32_t top;                    // the top stem's upper edge
    std::vector<int32_t> counters;  // from the top
};

// Rows are given from the bottom; the chain is fitted from the top.
Fitted fit(std::vector<Stem> row, ChainSource source, Wide expansionFactor = 0) {
    std::vector<Stem*> chain;
    for (auto stem = row.rbegin(); stem != row.rend(); ++stem) chain.push_back(&*stem);
    fitChain(chain, expansionFactor, source);
    Fitted fitted{pixelAt(chain.front()->fitHigh), {}};
    for (size_t i = 1; i < chain.size(); ++i) {
        EXPECT_TRUE(chain[i]->fixed);
        fitted.counters.push_back(pixelAt(chain[i - 1]->fitLow - chain[i]->fitHigh));
    }
    return fitted;
}

// Five stems a pixel wide, with the counters between them given from the top.
std::vector<Stem> column(const std::vector<double>& gaps) {
    std::vector<Stem> row;
    Wide low = px(0.25);
    row.push_back(stemAt(low, low + kPixel, 0, 1));
    for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
        low += kPixel + px(*gap);
        row.push_back(stemAt(low, low + kPixel, pixelAt(roundTo(low)), pixelAt(roundTo(low)) + 1));
    }
    return row;
}

// The first two counters are joined first; that moves their target, so the third is now nearer
// to them than to the fourth, although its own gap is nearer to the fourth's.
TEST(StemFitting, ChoosesTheMostAlikeCountersAfreshAfterEachJoin) {
    const std::vector<double> gaps = {10 + 19 / 32.0, 10 + 26 / 32.0, 10 + 13 / 32.0, 10 + 3 / 32.0};
    EXPECT_THAT(fit(column(gaps), ChainSource::FoundCounters, px(0.06)).counters, testing::ElementsAre(11, 11, 11, 10));
}

TEST(StemFitting, CountsAGapAUnitShortOfAPixelAsOneInListedGroupsOnly) {
    // From the top: a stem, two pixels, a stem, a unit short of a pixel, a stem; the stems are 1.4
    // pixels wide and have one each. As a whole pixel, the short gap is the first to keep its size.
    const auto row = [] {
        const Wide width = px(1.4), nearlyOne = kPixel - 1;
        const Stem bottom = stemAt(0, width, 0, 1);
        const Stem middle = stemAt(width + nearlyOne, 2 * width + nearlyOne, 2, 3);
        const Stem top = stemAt(middle.deviceHigh + 2 * kPixel, middle.deviceHigh + 2 * kPixel + width, 5, 6);
        return std::vector{bottom, middle, top};
    };
    EXPECT_THAT(fit(row(), ChainSource::FoundCounters).counters, testing::ElementsAre(3, 1));
    EXPECT_THAT(fit(row(), ChainSource::ListedGroup).counters, testing::ElementsAre(2, 2));
}

TEST(StemFitting, CentresAListedGroupOnItsOuterStems) {
    struct Case {
        const char* what;
        std::vector<Stem> row;
        ChainSource source;
        int32_t top;
    };
    const Case cases[] = {
        {"as drawn", {stemAt(0, kPixel, 0, 1), stemAt(10 * kPixel, 11 * kPixel, 10, 11)}, ChainSource::ListedGroup, 11},
        {"a stem two pixels wider at the top",
         {stemAt(px(0.3), px(1.3), 0, 1), stemAt(px(10.3), px(13.3), 10, 13)},
         ChainSource::ListedGroup,
         13},
        // Half a pixel off the grid both ways are as good; the lower is kept.
        {"halfway", {stemAt(px(0.5), px(1.5), 0, 1), stemAt(px(10.5), px(11.5), 10, 11)}, ChainSource::ListedGroup, 11},
        {"halfway, found",
         {stemAt(px(0.5), px(1.5), 0, 1), stemAt(px(10.5), px(11.5), 10, 11)},
         ChainSource::FoundCounters,
         12},
        {"on a fixed bottom",
         {stemAt(px(0.5), px(1.5), 1, 2, true), stemAt(px(10.5), px(11.5), 10, 11)},
         ChainSource::ListedGroup,
         12},
    };
    for (const Case& c : cases) EXPECT_EQ(fit(c.row, c.source).top, c.top) << c.what;
}

// A stem of a long listed group keeps room for every pixel that its drawn width can touch.
TEST(StemFitting, WidensTheStemsOfLongGroupsToTheirDrawnWidth) {
    const RasterFont font = unitFont();
    const auto fittedEdges = [&](Wide width) {
        StemSet stems;
        stems.reset(font);
        std::vector<StemHint> group;
        for (int i = 0; i < 4; ++i) group.push_back(StemHint::of(kAxisY, widen(10 * i) + px(0.25), width));
        EXPECT_TRUE(stems.fitGroup(group));
        stems.fitRemaining();
        const EdgePair edges = *stems.fittedEdges(group[1]);
        return std::pair(edges.targetLow, edges.targetHigh);
    };
    // Drawn under 3 pixels wide, it touches three pixels; drawn 3, it can touch four, and sits between them.
    EXPECT_EQ(fittedEdges(px(2.875)), std::pair(px(10.0625), px(12.9375)));
    EXPECT_EQ(fittedEdges(widen(3)), std::pair(px(9.5), px(12.5)));
}

}  // namespace
}  // namespace vern::fontengine
