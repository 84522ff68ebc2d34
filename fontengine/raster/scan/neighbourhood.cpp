#include "fontengine/raster/scan/neighbourhood.h"

#include <algorithm>
#include <bit>

namespace vern::fontengine {
namespace {

// A neighbourhood in the quarter turn that makes its mask smallest, touched from a range of directions.
struct Pattern {
    uint8_t mask;
    Direction firstContact, lastContact;
    Remedies remedies;
};

constexpr Pattern kPatterns[] = {
    {0x01, kUpRight, kRight, {{{40, kLeft}, {24, {}}}}},
    {0x01, kDownRight, kDownRight, {{{40, kLeft}, {40, kUp}, {24, {}}}}},
    {0x01, kDown, kDownLeft, {{{40, kUp}, {24, {}}}}},
    {0x02, kRight, kRight, {{{10, {}}}}},
    {0x02, kDownRight, kDownLeft, {{{24, {}}}}},
    {0x02, kLeft, kLeft, {{{10, {}}}}},
    {0x03, kRight, kRight, {{{6, {}}}}},
    {0x03, kDownRight, kDownLeft, {{{20, {}}}}},
    {0x05, kDownRight, kDownLeft, {{{32, kUp}}}},
    {0x06, kDownRight, kDownLeft, {{{20, {}}}}},
    {0x06, kLeft, kLeft, {{{6, {}}}}},
    {0x07, kDownRight, kDownLeft, {{{18, {}}}}},
    {0x09, kDown, kDown, {{{14, kUp}}}},
    {0x09, kDownLeft, kDownLeft, {{{36, kUp}}}},
    {0x0A, kDown, kDown, {{{8, {}}}}},
    {0x0A, kDownLeft, kDownLeft, {{{22, {}}}}},
    {0x0A, kLeft, kLeft, {{{8, {}}}}},
    {0x0B, kDown, kDown, {{{8, {}}}}},
    {0x0B, kDownLeft, kDownLeft, {{{22, {}}}}},
    {0x0E, kDown, kDown, {{{4, {}}}}},
    {0x0E, kDownLeft, kDownLeft, {{{18, {}}}}},
    {0x0E, kLeft, kLeft, {{{4, {}}}}},
    {0x0F, kDown, kDown, {{{4, {}}}}},
    {0x0F, kDownLeft, kDownLeft, {{{18, {}}}}},
    {0x12, kDownLeft, kDownLeft, {{{36, kRight}}}},
    {0x12, kLeft, kLeft, {{{14, kRight}}}},
    {0x13, kDownLeft, kDownLeft, {{{36, kRight}}}},
    {0x17, kDownLeft, kDownLeft, {{{36, kRight}}}},
    {0x19, kDownLeft, kDownLeft, {{{36, kUp}}}},
    {0x1A, kDownLeft, kDownLeft, {{{22, {}}}}},
    {0x1A, kLeft, kLeft, {{{8, {}}}}},
    {0x1B, kDownLeft, kDownLeft, {{{18, {}}}}},
    {0x1E, kDownLeft, kDownLeft, {{{18, {}}}}},
    {0x1E, kLeft, kLeft, {{{4, {}}}}},
    {0x1F, kDownLeft, kDownLeft, {{{18, {}}}}},
};

Direction turned(Direction direction, int places) { return static_cast<Direction>((direction + places) & 7); }

// Whether the neighbours hang together only through the pixel in their middle.
bool isOnlyLink(uint8_t neighbours) {
    constexpr uint8_t kCorners = 0x55;
    // Two sides touch across the corner between them.
    const uint8_t ring = neighbours | (std::rotl(neighbours, 1) & std::rotr(neighbours, 1) & kCorners);
    return std::popcount(static_cast<uint8_t>(ring & ~std::rotl(ring, 1))) > 1;
}

// The outermost crossings of a part of the glyph in one row.
struct Bounds {
    const Node *left = nullptr, *right = nullptr;

    bool enclosesInk() const { return left->opensSpan() && !right->opensSpan(); }
};

// Whether a contour turns back around the span on that side; nothing when one does so oddly.
std::optional<bool> isClosed(const Node* crossings, const Span& span, Side side) {
    bool closed = false;
    for (const Node* node = crossings; node != span.right; node = node->rightward) {
        const Node* partner = node->turnRightward(side);
        if (!partner || partner->x <= span.left->x) continue;
        if (node->opensSpan() == partner->opensSpan()) return {};
        closed = true;
    }
    if (closed && (span.left->continuation(side) || span.right->continuation(side))) return {};
    return closed;
}

// The nearest edges to either side of the span that go on into the next row.
std::optional<Bounds> edgesInto(const Node* crossings, const Span& span, Side side) {
    const auto beyond = [side](const Node* node) { return node->continuation(side); };
    Bounds edges;
    for (const Node* node = crossings; node != span.right; node = node->rightward)
        if (beyond(node) && (!edges.left || beyond(node)->x > beyond(edges.left)->x)) edges.left = node;
    if (!edges.left) return {};
    for (const Node* node = edges.left->rightward; node; node = node->rightward)
        if (beyond(node) && (!edges.right || beyond(node)->x < beyond(edges.right)->x)) edges.right = node;
    if (!edges.right) return {};

    const Bounds next{beyond(edges.left), beyond(edges.right)};
    if (!next.enclosesInk() || !next.left->isLeftOf(*next.right)) return {};
    return edges;
}

uint8_t bitsOf(int32_t first, int32_t last, int32_t dy) {
    unsigned bits = 0;
    for (int32_t dx = std::max(first, -1); dx <= std::min(last, 1); ++dx)
        if (dx != 0 || dy != 0) bits |= 1u << directionOf(dx, dy);
    return static_cast<uint8_t>(bits);
}

// The neighbours among the spans within `bounds`, which lie `dy` rows from the pixel.
uint8_t rowMask(Bounds bounds, int32_t column, int32_t dy, bool countsTakenAway) {
    if (bounds.right->isLeftOf(*bounds.left)) return 0;
    uint8_t mask = 0;
    bool touchedFromLeft = false;
    for (const Node* left = bounds.left;; left = left->span->right->rightward) {
        const Span& span = *left->span;
        const int32_t first = span.first - column - (countsTakenAway && span.firstMoved);
        const int32_t last = span.end - 1 - column + (countsTakenAway && span.lastMoved);

        // Spans that merely abut are different parts; those that a turn joins are one.
        const bool endsPart = !span.right->turnsRightward();
        if (!(endsPart && dy == 0 && last == -1)) mask |= bitsOf(first, last, dy);
        if (span.right == bounds.right || (endsPart && last == 0 && (dy == 0 || touchedFromLeft))) return mask;
        touchedFromLeft |= endsPart && last == -1;
    }
}

// Dropout pixels hold a stroke together, so whatever touches them must count them as its own.
uint8_t dropoutMask(const SpanImage& image, SpanPixel pixel) {
    uint8_t mask = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (const Span* span = image.row(pixel.span->row + dy).spans; span; span = span->next)
            if (!span->left) mask |= bitsOf(span->first - pixel.column, span->end - 1 - pixel.column, dy);
    return mask;
}

}  // namespace

Direction directionOf(int32_t dx, int32_t dy) {
    constexpr Direction kDirections[3][3] = {
        {kDownLeft, kDown, kDownRight}, {kLeft, kUp, kRight}, {kUpLeft, kUp, kUpRight}};
    return kDirections[dy + 1][dx + 1];
}

std::optional<NeighbourMasks> ownNeighbours(const SpanImage& image, SpanPixel pixel) {
    const Span& span = *pixel.span;
    if (span.left->x == span.right->x) return {};

    const uint8_t dropouts = dropoutMask(image, pixel);
    NeighbourMasks masks{dropouts, dropouts};
    const auto addRow = [&](Bounds bounds, int32_t dy) {
        masks.present |= rowMask(bounds, pixel.column, dy, false);
        masks.original |= rowMask(bounds, pixel.column, dy, true);
    };

    const Node* crossings = image.row(span.row).crossings;
    Bounds own;
    for (Side side : {kBelow, kAbove}) {
        const std::optional<bool> closed = isClosed(crossings, span, side);
        if (!closed) return {};
        if (*closed) continue;
        const std::optional<Bounds> edges = edgesInto(crossings, span, side);
        if (!edges) return {};
        addRow({edges->left->continuation(side), edges->right->continuation(side)}, side);
        if (!own.left || edges->left->isLeftOf(*own.left)) own.left = edges->left;
        if (!own.right || own.right->isLeftOf(*edges->right)) own.right = edges->right;
    }
    if (!own.left) {
        own = {crossings, crossings};
        while (own.right->rightward) own.right = own.right->rightward;
    }
    if (!own.enclosesInk()) return {};
    addRow(own, 0);
    return masks;
}

Remedies remediesFor(NeighbourMasks neighbours, Direction contact) {
    int turn = 0;
    for (int places : {2, 4, 6})
        if (std::rotl(neighbours.original, places) < std::rotl(neighbours.original, turn)) turn = places;
    const uint8_t mask = std::rotl(neighbours.original, turn);

    // The last pixel that is left of a part stays.
    if (std::has_single_bit(mask) && neighbours.present == 0) return {};

    contact = turned(contact, turn);
    for (const Pattern& pattern : kPatterns) {
        if (pattern.mask != mask || contact < pattern.firstContact || contact > pattern.lastContact) continue;
        Remedies remedies = pattern.remedies;
        for (Remedy& remedy : remedies) {
            if (remedy.move)
                remedy.move = turned(*remedy.move, -turn);
            else if (isOnlyLink(neighbours.present))
                remedy.score = 0;  // The pattern counts on a pixel that has gone: the stroke would break.
        }
        return remedies;
    }
    return {};
}

}  // namespace vern::fontengine
