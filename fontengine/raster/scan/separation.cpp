/*
 * Finds pairs of spans that touch where their contour does not join them, and takes away or shifts
 * one pixel at the contact. Three searches feed one path, which narrows a contact to two spans,
 * then to two pixels, and tries their remedies by score until one can be carried out. Contacts
 * within rows are dealt with over the whole glyph before those between rows. Changes go straight
 * into the shared spans, so later tests see them, while an emptied span stays linked in its row.
 */
#include "fontengine/raster/scan/separation.h"

#include <utility>

#include "fontengine/raster/scan/neighbourhood.h"

namespace vern::fontengine {
namespace {

// One of two touching pixels, with the remedies that have not been tried on it.
struct Suspect {
    SpanPixel pixel;
    uint8_t neighbours = 0;
    Remedies remedies{};
    size_t tried = 0;
    int bonus = 0;

    // A list that has run out scores 0 whatever the bonus, which lets the loop in separatePixels
    // end.
    int score() const {
        return tried < remedies.size() && remedies[tried].score > 0 ? remedies[tried].score + bonus : 0;
    }
};

// The white between two spans that follow each other in a row.
struct Blank {
    Span *left, *right;

    bool exists() const { return left && right && left->end < right->first; }
};

// An end whose flag is set gives up no further pixel. A one-pixel span is both ends at once, so
// one clear flag is enough: [5, 7) that lost 5 may still lose 6.
bool isMovableEnd(SpanPixel pixel) {
    const Span& span = *pixel.span;
    return (pixel.column == span.first && !span.firstMoved) || (pixel.column == span.end - 1 && !span.lastMoved);
}

void takeAway(SpanPixel pixel) {
    Span& span = *pixel.span;
    // A single pixel goes this way whichever flag was clear: taking 8 from [8, 9) leaves [9, 9)
    // with firstMoved set.
    if (pixel.column == span.first) {
        ++span.first;
        span.firstMoved = true;
    } else {
        --span.end;
        span.lastMoved = true;
    }
}

// Has the span to the left of `column` grow into it, or brings back one that was emptied there.
bool growFromLeft(Span* span, int32_t column) {
    for (; span; span = span->next) {
        if (span->width() == 0 && span->lastMoved && span->end == column - 1) {
            span->first = column;
            std::swap(span->firstMoved, span->lastMoved);
        } else if (span->end != column) {
            continue;
        }
        // A span emptied of pixel 4 stands at [5, 5) and needs only this step to cover 5.
        span->end = column + 1;
        return true;
    }
    return false;
}

// After [8, 9) has been emptied to [9, 9), growing into 7 finds first at 7 + 2 and makes it [7,
// 8). The lost pixel now lies past the right end, so the flags trade places.
bool growFromRight(Span* span, int32_t column) {
    for (; span; span = span->next) {
        if (span->width() == 0 && span->firstMoved && span->first == column + 2) {
            span->end = column + 1;
            std::swap(span->firstMoved, span->lastMoved);
        } else if (span->first != column + 1) {
            continue;
        }
        span->first = column;
        return true;
    }
    return false;
}

class Separator {
public:
    Separator(SpanImage& image, const LinearMap& toCharacter)
        : image_(image), toCharacter_(toCharacter), box_(image.bounds()) {}

    void separateFromNext(Span& span);
    void separateTips(Span& span);
    void separateAcrossBlank(Span& span);

private:
    void separateBlanks(Blank upper, Blank lower);
    void separateSpans(Span* one, Span* other);
    void separatePixels(SpanPixel one, SpanPixel other);
    Suspect suspect(SpanPixel pixel, SpanPixel touching) const;
    bool goesFirst(SpanPixel one, SpanPixel other) const;
    bool apply(const Suspect& suspect, const Remedy& remedy);
    bool moveVertically(const Suspect& suspect, Side side);
    bool moveSideways(SpanPixel pixel, int32_t step);

    SpanImage& image_;
    const LinearMap& toCharacter_;
    PixelBox box_;
};

// If the contour turns from this span's right crossing to one further right in the same row, it
// links the two spans there, and their contact is left alone.
void Separator::separateFromNext(Span& span) {
    if (span.next && span.next->first == span.end && !span.right->turnsRightward()) separateSpans(&span, span.next);
}

// The top or bottom end of a stroke should not touch what lies in the row beyond it.
void Separator::separateTips(Span& span) {
    for (Side side : span.left->sidesForwardFirst()) {
        const Node* partner = span.left->turnRightward(side);
        if (!partner || partner->opensSpan()) continue;
        // Equal columns pass both tests because corners count as contact: for [4, 6), a span that
        // starts at 6 or ends at 4 is taken.
        for (Span* beyond = image_.row(span.row + side).spans; beyond && beyond->first <= span.end;
             beyond = beyond->next)
            if (beyond->end >= span.first) separateSpans(&span, beyond);
    }
}

// A slanted strip of white should not be pinched off between this row and the one below.
void Separator::separateAcrossBlank(Span& span) {
    const Node* nextLeft = span.right->rightward;
    if (!nextLeft) return;
    const Blank blank{&span, span.next};
    // Each edge of the white is followed down by itself, as either may turn back or change sides.
    // The lower blank is found from an edge that still bounds white on its own side; if both edges
    // do, separateBlanks runs twice and tests the contact afresh.
    const Node *leftSide = span.right->continuation(kBelow), *rightSide = nextLeft->continuation(kBelow);

    if (leftSide && !leftSide->opensSpan())
        separateBlanks(blank, {leftSide->span, leftSide->span->next});
    else if (leftSide && leftSide->span->right == rightSide)
        return;
    if (rightSide && rightSide->opensSpan()) separateBlanks(blank, {rightSide->span->previous, rightSide->span});
}

// Looks for white that continues only through a corner. If the upper left span ends at 5 and the
// lower right one starts at 5, pixel 4 above and pixel 5 below cut the strip.
void Separator::separateBlanks(Blank upper, Blank lower) {
    if (!upper.exists() || !lower.exists()) return;
    if (upper.left->end == lower.right->first)
        separateSpans(upper.left, lower.right);
    else if (lower.left->end == upper.right->first)
        separateSpans(lower.left, upper.right);
}

void Separator::separateSpans(Span* one, Span* other) {
    // A span that dropout control has put in is there to touch its neighbours.
    if (one->width() <= 0 || other->width() <= 0 || !one->left || !other->left) return;
    if (other->first < one->first) std::swap(one, other);

    // [2, 5) and [5, 8) meet at pixels 4 and 5; in different rows, [2, 6) and [5, 8) meet at 5 and
    // 5. A wider overlap is left, since losing one pixel would not part it.
    const int32_t column = other->first;
    if (column == one->end)
        separatePixels({one, column - 1}, {other, column});
    else if (one->row != other->row && one->covers(column) && (one->end == column + 1 || other->width() == 1))
        separatePixels({one, column}, {other, column});
}

void Separator::separatePixels(SpanPixel one, SpanPixel other) {
    if (!goesFirst(one, other)) std::swap(one, other);
    Suspect favoured = suspect(one, other), second = suspect(other, one);
    while (favoured.score() > 0 || second.score() > 0) {
        // The bonus from a tie carries over to later remedies. With scores 3 and 2 against a
        // single 3, the favoured pixel is tried at 4, ties again at 2 + 1, and is tried at 4 once
        // more before the other gets its turn.
        if (favoured.score() == second.score()) ++favoured.bonus;
        Suspect& best = favoured.score() > second.score() ? favoured : second;
        if (apply(best, best.remedies[best.tried++])) return;
    }
}

Suspect Separator::suspect(SpanPixel pixel, SpanPixel touching) const {
    const std::optional<NeighbourMasks> masks = ownNeighbours(image_, pixel);
    if (!masks) return {pixel};
    const Direction contact = directionOf(touching.column - pixel.column, touching.span->row - pixel.span->row);
    return {pixel, masks->original, remediesFor(*masks, contact)};
}

// The map is linear, so the difference in position is enough. On a level, the pixel further right
// goes first.
bool Separator::goesFirst(SpanPixel one, SpanPixel other) const {
    const Point offset = toCharacter_({widen(one.column - other.column), widen(one.span->row - other.span->row)});
    return offset.y != 0 ? offset.y < 0 : offset.x > 0;
}

bool Separator::apply(const Suspect& suspect, const Remedy& remedy) {
    if (remedy.move == kLeft) return moveSideways(suspect.pixel, -1);
    if (remedy.move == kRight) return moveSideways(suspect.pixel, 1);
    if (!isMovableEnd(suspect.pixel)) return false;
    // The new pixel is inked before the old one is taken, so a refused move leaves the image
    // unchanged.
    if (remedy.move && !moveVertically(suspect, remedy.move == kUp ? kAbove : kBelow)) return false;
    takeAway(suspect.pixel);
    return true;
}

// Inks the pixel above or below, as part of a span that the pixel touches at a corner.
bool Separator::moveVertically(const Suspect& suspect, Side side) {
    const int32_t column = suspect.pixel.column, row = suspect.pixel.span->row + side;
    if (row < box_.yMin || row >= box_.yLimit || image_.isInk(column, row)) return false;
    for (int32_t dx = -1; dx <= 1; ++dx)
        if (image_.isInk(column + dx, row + side)) return false;

    // The mask includes pixels already taken away, so a span that was emptied at that corner can
    // be brought back.
    const auto hasNeighbour = [&](int32_t dx) { return (suspect.neighbours >> directionOf(dx, side)) & 1; };
    Span* spans = image_.row(row).spans;
    return (hasNeighbour(-1) && growFromLeft(spans, column)) || (hasNeighbour(1) && growFromRight(spans, column));
}

bool Separator::moveSideways(SpanPixel pixel, int32_t step) {
    Span& span = *pixel.span;
    const int32_t column = pixel.column + step;
    if (span.width() != 1 || column < box_.xMin || column >= box_.xLimit || image_.isInk(column, span.row))
        return false;
    for (int32_t dy = -1; dy <= 1; ++dy)
        if (image_.isInk(column + step, span.row + dy)) return false;
    span.first += step;
    span.end += step;
    return true;
}

template <class Visit>
void forEachContourSpan(SpanImage& image, Visit visit) {
    // Spans from dropout control are passed over because the visitors follow left and right
    // without a null test.
    for (int32_t y = image.highestRow(); y >= image.lowestRow(); --y)
        for (Span* span = image.row(y).spans; span; span = span->next)
            if (span->left) visit(*span);
}

}  // namespace

void separateParts(SpanImage& image, const LinearMap& toCharacter) {
    // More than a legible glyph of this size has; the work grows with the cube of the number.
    constexpr size_t kMaxSpans = 400;
    if (image.spanCount() > kMaxSpans) return;

    Separator separator(image, toCharacter);
    forEachContourSpan(image, [&](Span& span) { separator.separateFromNext(span); });
    forEachContourSpan(image, [&](Span& span) {
        separator.separateTips(span);
        separator.separateAcrossBlank(span);
    });
}

}  // namespace vern::fontengine
