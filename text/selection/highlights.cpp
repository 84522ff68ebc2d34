// Between selections and the character offsets in which annotations keep them.
#include <algorithm>

#include "document/page.h"
#include "objects/access.h"
#include "support/atoms/atoms.h"
#include "text/selection/selection.h"

using namespace vern;
using namespace vern::objects;
using namespace vern::text;

namespace {

// One past the word's last character: offset 10 with 5 characters gives 15.
int32_t endOffsetOf(const PDWordRec& word) { return word.charOffset + int32_t(word.chars.size()); }
// Needs a list with at least one word.
int32_t endOffsetOf(const WordList& words) { return endOffsetOf(*words.words().back()); }

// Of the words that cover the lowest offset in [from, to) that any word covers, the first. Offsets need not rise along
// the list, and words with ligatures reach into their neighbours.
PDWord firstWordWithin(const WordList& words, int32_t from, int32_t to) {
    PDWord best = nullptr;
    for (PDWord word : words.words()) {
        // This test ignores `to`, so a highlight of length 0 still finds the word it lies in.
        if (word->covers(from)) return word;
        // Lowering `to` with each find leaves the lowest start. With 12 to 30 and words that start
        // at 20 and then 15, `to` becomes 20, then 15, and the second word wins.
        if (word->charOffset > from && word->charOffset < to) {
            best = word;
            to = word->charOffset;
        }
    }
    return best;
}

// Makes a range that begins in `first` stop at a character offset.
void endAt(PDTextSelectRange& range, const WordList& words, const PDWordRec& first, int32_t offset) {
    const int32_t pageEnd = endOffsetOf(words);
    const PDWord next = firstWordWithin(words, offset, pageEnd);
    // An offset that no word covers or follows takes in just the first word if it is below the
    // page's end, and the rest of the list if it is not.
    range.end = next ? next->listIndex : offset < pageEnd ? first.listIndex + 1 : int32_t(words.size());
    // If `next` starts at 20, offset 23 ends the range 3 characters into it, while offset 18 gives
    // 0 and the range stops before it.
    range.endChars = next ? std::max(offset - next->charOffset, 0) : 0;
}

void addHighlight(RangeList& ranges, const WordList& words, PDHiliteEntry highlight) {
    const int32_t start = highlight.offset, end = start + highlight.length;
    const PDWord word = firstWordWithin(words, start, end);
    if (!word) return;

    // Negative if the highlight starts in a gap: start 12 before a word at 15 gives -3, from which
    // offsetOf gets 12 back.
    const int32_t startChar = start - word->charOffset;
    const auto continues = [&](const PDTextSelectRange& last) {
        return last.end == word->listIndex && startChar <= last.endChars;
    };
    // A highlight that starts where the last range stops, or before that in the same word,
    // lengthens it. The end of 0 in a new range is a placeholder that endAt replaces.
    if (ranges.empty() || !continues(ranges.records().back())) ranges.add({word->listIndex, 0, startChar, 0});
    // A highlight of length 0 runs to the end of its word.
    endAt(ranges.records().back(), words, *word, highlight.length != 0 ? end : endOffsetOf(*word));
}

// Indexes off either end give the page's first or last offset, and 64 bits keep the sum from
// overflowing. The list must not be empty.
int64_t offsetOf(const WordList& words, int32_t index, int32_t character) {
    if (index < 0) return words[0].charOffset;
    return size_t(index) < words.size() ? int64_t(words[size_t(index)].charOffset) + character : endOffsetOf(words);
}

PDHiliteEntry highlightOf(const PDTextSelectRange& range, const WordList& words) {
    const int64_t start = offsetOf(words, range.first, range.startChar);
    // The length is taken from the unsaturated start: 70000 to 70010 becomes {65535, 10}. A range
    // that ends before it starts gets length 0.
    return {saturate<uint16_t>(start), saturate<uint16_t>(offsetOf(words, range.end, range.endChars) - start)};
}

}  // namespace

PDTextSelect PDTextSelectCreatePageHilite(PDPage page, const PDHiliteEntry* entries, int32_t count) {
    return entry([&]() -> PDTextSelect {
        if (!entries || count < 1) return nullptr;
        document::checked(page);
        const HeldWords words(&page->doc, page->number);
        RangeList ranges;
        for (const PDHiliteEntry highlight : std::span(entries, size_t(count))) addHighlight(ranges, *words, highlight);
        return newSelection(&page->doc, page->number, std::move(ranges));
    });
}

int32_t PDTextSelectGetHiliteList(PDTextSelect record, PDHiliteEntry* entries, int32_t max) {
    return entry([&] {
        if (!record || !entries) return PDTextSelectGetRangeCount(record);
        const HeldWords words = record->holdWords();
        if (words->empty()) return 0;

        int32_t count = 0;
        for (PDTextSelectRange& range : record->ranges.records()) {
            clampToPage(range, words->size());
            // Ranges beyond `max` are counted but not written, so the result may exceed `max` and
            // tells the caller how much room is needed.
            if (count < max) entries[count] = highlightOf(range, *words);
            ++count;
        }
        return count;
    });
}

KSBool PDPageHasTextAnnot(PDPage page) {
    return entry([&] {
        for (int32_t index = 0, count = PDPageGetNumAnnots(page); index < count; ++index) {
            const PDAnnot annot = PDPageGetAnnot(page, index);
            if (isDict(annot) && isName(OvoDictGet(annot, "Subtype"_atom), "Text"_atom)) return true;
        }
        return false;
    });
}
