/*
 * Puts words into reading position in three steps: a sort from line to line, a cut into lines, and
 * a sort along each line. The cut relies on the first sort, since it only gathers consecutive
 * words, and the final numbering relies on both. The comparisons are template arguments of one
 * quicksort, which stays within bounds even when they are inconsistent.
 */
#include "text/sorting.h"

#include <algorithm>
#include <compare>

namespace vern::text {
namespace {

// How two words are taken to run. The first of them decides for both.
enum class Flow { Across, Down, Up };

Flow flowOf(PDWord a, PDWord b) {
    if (!a->isVertical() && !b->isVertical()) return Flow::Across;
    // A vertical word has its left and right edges exchanged when it runs upwards, which is what
    // this tests.
    return a->box.right > a->box.left ? Flow::Down : Flow::Up;
}

// From line to line.
std::strong_ordering PDWordCompareVertical(PDWord a, PDWord b) {
    const Flow flow = flowOf(a, b);
    if (flow == Flow::Across) return b->box.bottom <=> a->box.bottom;
    return flow == Flow::Down ? b->box.left <=> a->box.left : a->box.right <=> b->box.right;
}

// Along a line.
std::strong_ordering PDWordCompareHorizontal(PDWord a, PDWord b) {
    const Flow flow = flowOf(a, b);
    if (flow == Flow::Across) return a->box.left <=> b->box.left;
    return flow == Flow::Down ? b->box.top <=> a->box.top : a->box.bottom <=> b->box.bottom;
}

// A word joins a line if a third of its height overlaps the line's first word.
bool joinsLine(PDWord first, PDWord word) {
    struct Extent {
        int64_t low, high;
    };
    const Flow flow = flowOf(first, word);
    const auto extentOf = [flow](const FixedRect& box) {
        if (flow == Flow::Across) return Extent{box.bottom, box.top};
        return flow == Flow::Down ? Extent{box.left, box.right} : Extent{box.right, box.left};
    };
    const Extent line = extentOf(first->box), own = extentOf(word->box);
    // The third is of the joining word's own height. Against a line from 100 to 112, a word from
    // 108 to 120 has a third of 4 and just joins, as 112 - 4 >= 108; one from 109 to 121 does not.
    const int64_t third = (own.high - own.low) / 3;
    return own.low == line.low || (line.high - third >= own.low && own.high - third >= line.low);
}

template <auto compare>
void moveMedianToFront(std::span<PDWord> words) {
    // Needs at least one word. The median of three as pivot keeps nearly sorted input from
    // splitting into very uneven parts.
    PDWord &first = words.front(), &middle = words[words.size() / 2], &last = words.back();
    if (std::is_gt(compare(first, middle))) {
        if (std::is_gt(compare(first, last))) std::swap(first, std::is_gt(compare(middle, last)) ? middle : last);
    } else if (std::is_lteq(compare(middle, last))) {
        std::swap(first, middle);
    } else if (std::is_lt(compare(first, last))) {
        std::swap(first, last);
    }
}

// Around the first word. Answers where that ends up.
template <auto compare>
size_t partition(std::span<PDWord> words) {
    // Both scans test their bounds before they compare, as no word can be relied on to stop them.
    // They also stop at words equal to the pivot, which spreads duplicates over both sides.
    size_t low = 0, high = words.size();
    for (;;) {
        while (++low < words.size() && std::is_lt(compare(words[low], words[0]))) continue;
        while (--high > 0 && std::is_gt(compare(words[high], words[0]))) continue;
        if (high <= low) break;
        std::swap(words[low], words[high]);
    }
    std::swap(words[0], words[high]);
    return high;
}

// Where directions mix, the comparisons contradict each other, and std::sort might run past the ends.
template <auto compare>
void PDWordQuickSort(std::span<PDWord> words) {
    while (words.size() > 2) {
        moveMedianToFront<compare>(words);
        const size_t pivot = partition<compare>(words);
        std::span<PDWord> smaller = words.first(pivot), larger = words.subspan(pivot + 1);
        // Recursing into the smaller part and looping over the larger keeps the stack depth
        // logarithmic. The pivot is in neither part, so each pass shrinks the work.
        if (smaller.size() >= larger.size()) std::swap(smaller, larger);
        PDWordQuickSort<compare>(smaller);
        words = larger;
    }
    if (words.size() == 2 && std::is_gt(compare(words[0], words[1]))) std::swap(words[0], words[1]);
}

template <auto compare>
void PDWordSortList(std::span<PDWord> words) {
    const auto outOfOrder = [](PDWord a, PDWord b) { return std::is_gt(compare(a, b)); };
    // The quicksort is not stable, so words already in order are left alone, and equal ones among
    // them keep their places.
    if (std::ranges::adjacent_find(words, outOfOrder) != words.end()) PDWordQuickSort<compare>(words);
}

}  // namespace

void PDWordFinderSortWords(std::span<PDWord> words) {
    PDWordSortList<PDWordCompareVertical>(words);
    for (auto line = words.begin(); line != words.end();) {
        // Words are tested against the line's first word, not their neighbour, so a line cannot
        // drift down a slope. Starting at `line + 1` guarantees progress.
        const auto end = std::find_if_not(line + 1, words.end(), [&](PDWord word) { return joinsLine(*line, word); });
        PDWordSortList<PDWordCompareHorizontal>({line, end});
        line = end;
    }
    for (size_t slot = 0; slot < words.size(); ++slot) words[slot]->sortedIndex = uint16_t(slot);
}

}  // namespace vern::text
