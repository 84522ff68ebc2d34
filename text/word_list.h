#pragma once

#include "text/arena.h"
#include "text/word.h"

namespace vern::text {

// The words of one page. They, and the arrays of them, keep their addresses for as long as the list lives.
class WordList {
public:
    static constexpr size_t kMaxWords = 16383;

    // In the order in which the content shows them, which is also the reading order.
    std::span<const PDWord> words() const { return words_; }
    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    PDWordRec& operator[](size_t listIndex) const { return *words_[listIndex]; }

    // By position. They are sorted on the first call, which does not allocate.
    std::span<PDWord> sorted();
    // A copy of `words`, for hosts.
    std::span<PDWord> reading() const { return reading_; }

    // Copies a word with all that it points to. Raises LimitExceeded when the list is full.
    void add(const PDWordRec& word);
    // Makes the two arrays, unless they have all the words already.
    void makeArrays();
    // Joins the neighbours that a typesetter has set as separate pieces of one word, or hyphenated.
    void PDWordFinderMergeWordPieces();

private:
    Arena arena_;
    Vector<PDWord> words_;
    std::span<PDWord> sorted_, reading_;
    bool isSorted_ = false;
};

}  // namespace vern::text
