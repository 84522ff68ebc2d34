#include "fontengine/raster/scan/dropout.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vern::fontengine {
namespace {

// Several times the steps along contours that any real glyph takes.
constexpr int kStepBudget = 1 << 18;

Side opposite(Side side) { return side == kAbove ? kBelow : kAbove; }

// The part of a contour from a node to the next crossing in one direction.
struct Arc {
    const Node* start;
    bool forward;

    static Arc from(const Node& crossing, Side side) { return {&crossing, crossing.leadsForwardTo(side)}; }
    const Node* after(const Node* node) const { return forward ? node->next : node->previous; }

    const Node* end() const {
        const Node* node = after(start);
        while (!node->isCrossing) node = after(node);
        return node;
    }
};

// The two values that lie furthest to one side.
class Extremes {
public:
    explicit Extremes(Side side) : side_(side) {}

    void offer(Wide y) {
        if (!first || (y - *first) * side_ > 0)
            second = std::exchange(first, y);
        else if (!second || (y - *second) * side_ > 0)
            second = y;
    }

    std::optional<Wide> first, second;

private:
    Side side_;
};

// Widens the span to a pixel next to it; true as well when it has the pixel already.
bool attach(Span* span, int32_t column, int32_t row) {
    if (!span || span->row != row || column < span->first - 1 || column > span->end) return false;
    span->first = std::min(span->first, column);
    span->end = std::max(span->end, column + 1);
    return true;
}

// A stroke that runs between the row `upperRow` and the one below it, past some blank columns.
struct Gap {
    Arc edge;
    Side inkSide;  // of that edge
    int32_t upperRow;
    int32_t firstColumn, lastColumn;
    std::array<Span*, 4> spans;  // of the stroke, at either end; some may be null
};

class DropoutControl {
public:
    explicit DropoutControl(SpanImage& image) : image_(image) {}

    void joinToRowBelow(Span& span);
    void bridgeTurns(const Node& crossing);
    void extendTip(const Tip& tip);

private:
    void joinAlong(const Node& crossing);
    void fill(const Gap& gap);
    std::optional<int32_t> strokeRow(const Gap& gap, int32_t column);
    void sample(const Arc& arc, int32_t column, Extremes& hits);

    SpanImage& image_;
    int budget_ = kStepBudget;
};

// Offers every y at which the arc crosses the column's centre line.
void DropoutControl::sample(const Arc& arc, int32_t column, Extremes& hits) {
    const Wide x = widen(column) + kHalfPixel;
    const Node* from = arc.start;
    do {
        if (--budget_ < 0) fail(Result::NoMemory);
        const Node* to = arc.after(from);
        if ((from->x <= x) != (to->x <= x))
            hits.offer(from->y + (x - from->x) * (Wide{to->y} - from->y) / (Wide{to->x} - from->x));
        from = to;
    } while (!from->isCrossing);
}

// The row that holds the middle of the stroke in a column; nothing when the stroke is not there.
std::optional<int32_t> DropoutControl::strokeRow(const Gap& gap, int32_t column) {
    Extremes own(gap.inkSide);
    sample(gap.edge, column, own);
    if (!own.first) return {};

    Extremes others(opposite(gap.inkSide));
    const auto sampleOther = [&](const Node& crossing, Side side) {
        if (&crossing != gap.edge.start) sample(Arc::from(crossing, side), column, others);
    };
    for (const Node* node = image_.row(gap.upperRow).crossings; node; node = node->rightward)
        if (node->continuation(kBelow) || node->turnRightward(kBelow)) sampleOther(*node, kBelow);
    for (const Node* node = image_.row(gap.upperRow - 1).crossings; node; node = node->rightward)
        if (node->turnRightward(kAbove)) sampleOther(*node, kAbove);

    const std::optional<Wide> far = others.first ? others.first : own.second;
    if (!far) return {};
    return pixelAt((*own.first + *far) / 2);
}

// Grows the stroke's own spans into the gap as far as they go, from the left and then the right.
void DropoutControl::fill(const Gap& gap) {
    const auto attachToStroke = [&](int32_t column, int32_t row) {
        return std::any_of(gap.spans.begin(), gap.spans.end(), [&](Span* span) { return attach(span, column, row); });
    };
    int32_t reached = gap.firstColumn;
    for (; reached <= gap.lastColumn; ++reached) {
        const std::optional<int32_t> row = strokeRow(gap, reached);
        if (row && !attachToStroke(reached, *row)) break;
    }
    for (int32_t column = gap.lastColumn; column >= reached; --column) {
        const std::optional<int32_t> row = strokeRow(gap, column);
        if (row && !attachToStroke(column, *row)) image_.addPixel(column, *row);
    }
}

// For an edge whose spans in this row and the one below do not even touch at a corner.
void DropoutControl::joinAlong(const Node& crossing) {
    const Node* below = crossing.continuation(kBelow);
    if (!below) return;
    Span &upper = *crossing.span, &lower = *below->span;
    const bool movesRight = upper.end < lower.first;
    if (!movesRight && lower.end >= upper.first) return;

    const Span &left = movesRight ? upper : lower, &right = movesRight ? lower : upper;
    const Side inkSide = crossing.opensSpan() == movesRight ? kAbove : kBelow;
    fill({Arc::from(crossing, kBelow), inkSide, crossing.row, left.end, right.first - 1, {&upper, &lower}});
}

void DropoutControl::joinToRowBelow(Span& span) {
    const Node *left = span.left->continuation(kBelow), *right = span.right->continuation(kBelow);
    joinAlong(*span.left);
    if (!left || !right || left->span != right->span) joinAlong(*span.right);
}

// For a contour that turns back around blank pixels, as it does under a crossbar or an arch.
void DropoutControl::bridgeTurns(const Node& crossing) {
    for (Side side : crossing.sidesForwardFirst()) {
        const Node* partner = crossing.turnRightward(side);
        if (!partner || (crossing.opensSpan() && !partner->opensSpan())) continue;

        const auto spanBeyond = [side](const Node* edge) {
            const Node* beyond = edge->continuation(side);
            return beyond ? beyond->span : nullptr;
        };
        Span *left = crossing.span, *right = partner->span;
        Span *leftBeyond = spanBeyond(left->left), *rightBeyond = spanBeyond(right->right);
        const int32_t first = leftBeyond ? std::max(left->end, leftBeyond->end) : left->end;
        const int32_t limit = rightBeyond ? std::min(right->first, rightBeyond->first) : right->first;
        fill({Arc::from(crossing, side),
              side,
              side == kAbove ? crossing.row + 1 : crossing.row,
              first,
              limit - 1,
              {left, right, leftBeyond, rightBeyond}});
    }
}

void DropoutControl::extendTip(const Tip& tip) {
    const Arc ahead{tip.corner, true}, behind{tip.corner, false};
    Span *one = ahead.end()->span, *other = behind.end()->span;

    // From the nearer span outwards, so that it can grow a pixel at a time.
    const int32_t step = tip.pointsLeft ? -1 : 1;
    const int32_t start = tip.pointsLeft ? std::min(one->first, other->first) - 1 : std::max(one->end, other->end);
    const int32_t last = tip.pointsLeft ? nearestBoundary(tip.corner->x) : nearestBoundary(tip.corner->x - Wide{1}) - 1;
    for (int32_t column = start; (last - column) * step >= 0; column += step) {
        Extremes edgeAhead(kAbove), edgeBehind(kAbove);
        sample(ahead, column, edgeAhead);
        sample(behind, column, edgeBehind);
        if (!edgeAhead.first || !edgeBehind.first) continue;
        const int32_t row = pixelAt((*edgeAhead.first + *edgeBehind.first) / 2);
        if (!attach(one, column, row) && !attach(other, column, row)) image_.addPixel(column, row);
    }
}

}  // namespace

void controlDropouts(SpanImage& image, std::span<const Tip> tips) {
    DropoutControl control(image);
    for (int32_t y = image.highestRow(); y >= image.lowestRow(); --y) {
        for (const Node* left = image.row(y).crossings; left; left = left->span->right->rightward) {
            control.joinToRowBelow(*left->span);
            control.bridgeTurns(*left);
            control.bridgeTurns(*left->span->right);
        }
    }
    for (const Tip& tip : tips) control.extendTip(tip);
}

}  // namespace vern::fontengine
