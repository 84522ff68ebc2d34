#include "text/pieces.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vern::text {
namespace {

constexpr size_t kMaxPieceLength = 64;

bool onOneLine(PDWord a, PDWord b) { return std::abs(int64_t(a->box.bottom) - b->box.bottom) <= kFixedOne; }
int64_t gapBetween(PDWord a, PDWord b) { return int64_t(b->box.left) - a->box.right; }

// Whether the word in `slot` is hyphenated, and the word after it can be trusted to be its other half. That is not so
// if a gap far wider than the last one shows that the line runs through several columns.
bool continuesOnNextLine(std::span<const PDWord> sorted, size_t slot) {
    const PDWord word = sorted[slot];
    if (word->chars.size() < 2 || !word->chars.back().is(kPDCharLineEndHyphen)) return false;
    if (slot == 0) return true;
    if (onOneLine(word, sorted[slot + 1]) || !onOneLine(word, sorted[slot - 1])) return false;

    const int64_t gutter = 3 * gapBetween(sorted[slot - 1], word);
    for (--slot; slot > 0 && onOneLine(sorted[slot - 1], sorted[slot]); --slot) {
        if (gapBetween(sorted[slot - 1], sorted[slot]) >= gutter) return false;
    }
    return true;
}

bool areAdjoiningPieces(PDWord left, PDWord right) {
    if (left->has(kPDWordEndsAtBreak) || std::max(left->chars.size(), right->chars.size()) > kMaxPieceLength)
        return false;
    const int64_t height = int64_t(left->box.top) - left->box.bottom;
    return onOneLine(left, right) && std::abs(gapBetween(left, right)) <= height / 8;
}

// `whole` is one of the two.
void merge(PDWordRec& whole, const PDWordRec& head, const PDWordRec& tail, bool overLineBreak, Arena& arena) {
    std::array<WordChar, kMaxWordLength> chars;
    const auto end = std::ranges::copy(tail.chars, std::ranges::copy(head.chars, chars.begin()).out).out;
    whole.chars = arena.copy(std::span(chars.begin(), end));

    if (!overLineBreak) {
        whole.box = {head.box.left, whole.box.top, tail.box.right, whole.box.bottom};
    } else if (whole.moreBoxes.empty()) {
        whole.moreBoxes = {arena.add(tail.box), 1};
        whole.box = head.box;
        whole.attributes |= kPDWordHasLineEndHyphen | kPDWordLastOnLine;
    }
}

}  // namespace

Vector<PDWord> mergeNeighbours(std::span<PDWord> sorted, Arena& arena) {
    Vector<PDWord> absorbed;
    for (size_t slot = sorted.size(); slot-- > 1;) {
        PDWord &head = sorted[slot - 1], &tail = sorted[slot];
        if (!tail || head->isRotated() || tail->isRotated()) continue;
        if (head->chars.size() + tail->chars.size() > kMaxWordLength) continue;
        const bool overLineBreak = continuesOnNextLine(sorted, slot - 1);
        if (!overLineBreak && !areAdjoiningPieces(head, tail)) continue;

        // The piece that the content shows later takes the other in.
        const bool tailStays = tail->listIndex > head->listIndex;
        merge(tailStays ? *tail : *head, *head, *tail, overLineBreak, arena);
        absorbed.push_back(std::exchange(tailStays ? head : tail, nullptr));
    }
    std::fill(std::remove(sorted.begin(), sorted.end(), nullptr), sorted.end(), nullptr);
    return absorbed;
}

}  // namespace vern::text
