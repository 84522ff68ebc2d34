/*
 * Owns a page's words in an arena and keeps three views of them: the list itself, a copy for hosts
 * and one sorted by position. Merging shrinks all three together and renumbers the words, so that
 * both indexes stay in step with the arrays.
 */
#include "text/word_list.h"

#include "text/pieces.h"
#include "text/sorting.h"

namespace vern::text {

void WordList::add(const PDWordRec& word) {
    require(size() < kMaxWords, GeneralError::LimitExceeded);
    PDWordRec& copy = *arena_.add(word);
    copy.listIndex = uint16_t(size());
    copy.chars = arena_.copy(word.chars);
    copy.moreBoxes = arena_.copy(word.moreBoxes);
    copy.quads = arena_.copy(word.quads);
    // Each pass replaces a link with a copy of its target, then moves on to the copy's own link,
    // so the source chain stays unchanged.
    for (PDStyleRec** link = &copy.laterStyles; *link; link = &(*link)->next) *link = arena_.add(**link);
    words_.push_back(&copy);
}

void WordList::makeArrays() {
    if (reading_.size() == size()) return;
    const std::span<PDWord> toSort = arena_.copy(words());
    // Both copies exist before a member changes, so a failed allocation leaves the old pair
    // intact.
    reading_ = arena_.copy(words());
    sorted_ = toSort;
    isSorted_ = false;
}

std::span<PDWord> WordList::sorted() {
    if (!std::exchange(isSorted_, true)) PDWordFinderSortWords(sorted_);
    return sorted_;
}

void WordList::PDWordFinderMergeWordPieces() {
    makeArrays();
    for (PDWordRec* absorbed : mergeNeighbours(sorted(), arena_)) words_[absorbed->listIndex] = nullptr;

    std::erase(words_, nullptr);
    sorted_ = sorted_.first(size());
    reading_ = reading_.first(size());
    for (size_t index = 0; index < size(); ++index) {
        reading_[index] = words_[index];
        words_[index]->listIndex = sorted_[index]->sortedIndex = uint16_t(index);
    }
}

}  // namespace vern::text
