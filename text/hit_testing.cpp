/*
 * Finds the word at a point among the cached words of a finder, without reading a page. Each word
 * in sorted order is classed as lying before, after or under the point, by rules that depend on
 * whether it is rotated, vertical or horizontal. The first word under the point wins, or failing
 * that the first one after it.
 */
#include <algorithm>

#include "text/finder.h"

using namespace vern;
using namespace vern::text;

namespace {

// Where a word lies as seen from a point, in the order of reading.
enum class Place { Before, After, Under };

bool between(Fixed value, Fixed low, Fixed high) { return low <= value && value <= high; }

// Edges count as inside. Left and right may be swapped, as in a box that runs backwards, but
// bottom must not exceed top.
bool contains(const FixedRect& box, FixedPoint p) {
    return between(p.v, box.bottom, box.top) &&
           between(p.h, std::min(box.left, box.right), std::max(box.left, box.right));
}

Place placeOfRotated(const PDWordRec& word, FixedPoint p) {
    bool after = word.isVertical() && p.h > word.box.right;
    for (const FixedQuad& quad : word.quads) {
        const FixedRect box = bounds(quad);
        if (contains(box, p)) return Place::Under;
        after |= word.isVertical() ? between(p.h, box.left, box.right) && p.v < box.top
                                   : between(p.v, box.bottom, box.top) && p.h < box.left;
    }
    return after ? Place::After : Place::Before;
}

Place placeOfVertical(const PDWordRec& word, FixedPoint p) {
    bool after = false;
    for (size_t index = 0; index < word.boxCount(); ++index) {
        const FixedRect& box = word.boxAt(index);
        if (contains(box, p)) return Place::Under;
        const bool runsUp = box.right <= box.left;
        if (index == 0 && (runsUp ? p.v < box.bottom : p.v > box.top)) return Place::After;
        after |= runsUp ? p.h < box.right : p.h > box.right;
    }
    return after ? Place::After : Place::Before;
}

// For a single box from 100 to 150 across and 700 to 712 up, the point (80, 705) is left of it on
// its line, so the word comes after. So it does for (200, 720), which is above it. For (200, 705)
// the word comes before.
Place placeOfHorizontal(const PDWordRec& word, FixedPoint p) {
    const FixedRect& first = word.box;
    bool after = between(p.v, first.bottom, first.top) && p.h < std::min(first.left, first.right);
    if (after && first.right < first.left) return Place::After;
    for (size_t index = 0; index < word.boxCount(); ++index) {
        if (contains(word.boxAt(index), p)) return Place::Under;
        after |= p.v > word.boxAt(index).top;
    }
    return after ? Place::After : Place::Before;
}

Place placeOf(const PDWordRec& word, FixedPoint p) {
    if (word.isRotated()) return placeOfRotated(word, p);
    return word.isVertical() ? placeOfVertical(word, p) : placeOfHorizontal(word, p);
}

}  // namespace

PDWord* PDWordFinderFindPoint(PDWordFinder finder, Fixed x, Fixed y, KSBool* hit) {
    if (hit) *hit = false;
    if (!finder || !finder->list()) return nullptr;

    PDWord* firstAfter = nullptr;
    for (PDWord& slot : finder->list()->sorted()) {
        const Place place = placeOf(*slot, {x, y});
        if (place == Place::Under) {
            if (hit) *hit = true;
            return &slot;
        }
        // Only remembered, because a later word may still lie under the point. The result is null
        // if no word does either, and `hit` tells the two kinds of answer apart.
        if (place == Place::After && !firstAfter) firstAfter = &slot;
    }
    return firstAfter;
}
