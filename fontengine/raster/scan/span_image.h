// A glyph in the middle of scan conversion: its contours, where they cross the centre lines of the
// pixel rows, and the spans of ink between those crossings. Row n has its centre line at n + 0.5.
#pragma once

#include <array>
#include <cstdint>

#include "fontengine/raster/runs.h"
#include "fontengine/raster/wide.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

// Also the step from a row to the one on that side.
enum Side { kBelow = -1, kAbove = 1 };

struct Span;

// A point of a contour, which is a ring of them: a crossing, or a corner between two rows.
struct Node {
    Fixed x, y;
    Node *next, *previous;

    // The rest is for crossings only.
    bool isCrossing;
    bool rising;
    uint8_t slopeClass;
    uint16_t rank;  // in its row, from the left
    int32_t row;
    Node *nextCrossing, *previousCrossing;
    Node* rightward;  // the next crossing of the row
    Span* span;

    bool leadsForwardTo(Side side) const { return rising == (side == kAbove); }

    // The crossing that the contour meets first on that side: in the next row, or again in this one.
    Node* neighbour(Side side) const { return leadsForwardTo(side) ? nextCrossing : previousCrossing; }

    // The same edge's crossing of the next row, if it gets there.
    Node* continuation(Side side) const { return neighbour(side)->row != row ? neighbour(side) : nullptr; }

    // The crossing further right, if the contour turns back to one before it reaches the next row.
    Node* turnRightward(Side side) const {
        Node* other = neighbour(side);
        return other->row == row && isLeftOf(*other) ? other : nullptr;
    }

    bool turnsRightward() const { return turnRightward(kAbove) || turnRightward(kBelow); }
    std::array<Side, 2> sidesForwardFirst() const { return {rising ? kAbove : kBelow, rising ? kBelow : kAbove}; }
    bool isLeftOf(const Node& other) const { return rank < other.rank; }
    inline bool opensSpan() const;
};

struct Span {
    int32_t row;
    int32_t first, end;  // columns; `end` is exclusive
    Node *left, *right;  // null for a span that dropout control has put in
    Span *next, *previous;
    bool firstMoved, lastMoved;  // a pixel was taken from that end to keep two parts apart

    int32_t width() const { return end - first; }
    bool covers(int32_t column) const { return column >= first && column < end; }
};

inline bool Node::opensSpan() const { return span->left == this; }

// Items that stay where they are, in storage that the next glyph uses again.
template <class T>
class Arena {
public:
    size_t size() const { return size_; }
    void truncate(size_t size) { size_ = size; }
    T& operator[](size_t index) const { return (*chunks_[index / kChunkSize])[index % kChunkSize]; }

    T& add(const T& item) {
        if (size_ == chunks_.size() * kChunkSize) chunks_.push_back(make<Chunk>());
        return (*this)[size_++] = item;
    }

private:
    static constexpr size_t kChunkSize = 256;
    using Chunk = std::array<T, kChunkSize>;

    Vector<Owned<Chunk>> chunks_;
    size_t size_ = 0;
};

class SpanImage {
public:
    struct Row {
        Node* crossings;  // both from the left
        Span* spans;
    };

    // Empties the image and makes room for the rows from `first` to `last` and for one more each side.
    void reset(int32_t first, int32_t last);

    // Those that may hold ink, the two extra ones included.
    int32_t lowestRow() const { return lowestRow_; }
    int32_t highestRow() const { return lowestRow_ + static_cast<int32_t>(rows_.size()) - 1; }

    // Empty beyond them.
    Row row(int32_t y) const { return y >= lowestRow_ && y <= highestRow() ? rows_[y - lowestRow_] : Row{}; }

    // Files it to the right of those with the same x.
    void addCrossing(Node& crossing);

    // Links the span in after `previous`, or at the start of its row.
    Span& addSpan(const Span& span, Span* previous);

    // Inks a pixel that no contour's span reaches.
    void addPixel(int32_t column, int32_t y);

    size_t spanCount() const { return spans_.size(); }
    bool isInk(int32_t column, int32_t y) const;
    PixelBox bounds() const;
    void toRuns(RunArray& runs);

private:
    int32_t lowestRow_ = 0;
    Vector<Row> rows_;
    Arena<Span> spans_;
    Vector<Run> rowRuns_;
};

}  // namespace vern::fontengine
