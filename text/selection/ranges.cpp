// Selections from rectangles, from a caller's ranges and from word numbers.
#include <algorithm>

#include "document/page.h"
#include "text/selection/selection.h"

using namespace vern;
using namespace vern::text;

namespace {

// Words that follow the last range lengthen it.
void addWords(RangeList& ranges, size_t first, size_t end) {
    // Called with rising indexes, this yields the fewest ranges: words 2, 3 and 5 become {2, 4}
    // and {5, 6}.
    if (!ranges.empty() && size_t(ranges.records().back().end) == first) {
        ranges.records().back().end = int32_t(end);
    } else {
        ranges.add({int32_t(first), int32_t(end), 0, 0});
    }
}

bool touches(const PDWordRec& word, const FixedRect& rect) {
    const FixedQuad area = corners(rect);
    for (size_t index = 0; index < word.quadCount(); ++index) {
        const FixedQuad quad = word.quadAt(index);
        // A rotated word's bounding box covers more than the word, so its quad is compared itself.
        // For upright words the boxes will do.
        if (word.isRotated() ? FixedQuadOverlap(&quad, &area) : overlap(bounds(quad), rect)) return true;
    }
    return false;
}

}  // namespace

WordSpan text::clampToPage(PDTextSelectRange& range, size_t wordCount) {
    const auto count = int32_t(wordCount);
    // Lowered before 1 is added below, so that an end of INT32_MAX cannot overflow.
    range.end = std::min(range.end, count);
    // Nonzero `endChars` means that the word at `end` is touched as well. On a page of 10 words,
    // {3, 5, 0, 2} spans 3 to 6 and {8, 40, 0, 0} spans 8 to 10. A start beyond the end gives an
    // empty span.
    const int32_t end = std::clamp(range.end + (range.endChars != 0), 0, count);
    return {size_t(std::clamp(range.first, 0, end)), size_t(end)};
}

RangeList text::toListOrder(WordList& words, std::span<PDTextSelectRange> sortedRanges) {
    const std::span<const PDWord> sorted = words.sorted();
    // One mark for each word in the list, so overlapping ranges count a word once. If sorted slots
    // 0 and 1 hold list words 5 and 2, the range {0, 2} comes out as {2, 3} and {5, 6}.
    Vector<uint8_t> marks(words.size());
    for (PDTextSelectRange& range : sortedRanges) {
        const WordSpan span = clampToPage(range, sorted.size());
        for (size_t slot = span.first; slot < span.end; ++slot) marks[sorted[slot]->listIndex] = true;
    }

    RangeList ranges;
    for (size_t index = 0; index < marks.size(); ++index) {
        if (marks[index]) addWords(ranges, index, index + 1);
    }
    return ranges;
}

PDTextSelect PDDocCreateTextSelect(PDDoc doc, int32_t pageNumber, const FixedRect* rect) {
    return entry([&]() -> PDTextSelect {
        if (!doc || pageNumber < 0 || !rect || isEmpty(*rect)) return nullptr;
        const HeldWords words(doc, pageNumber);
        RangeList ranges;
        for (size_t index = 0; index < words->size(); ++index) {
            if (touches((*words)[index], *rect)) addWords(ranges, index, index + 1);
        }
        return newSelection(doc, pageNumber, std::move(ranges));
    });
}

PDTextSelect PDTextSelectCreateRanges(PDPage page, const PDTextSelectRange* ranges, int32_t count) {
    return entry([&]() -> PDTextSelect {
        if (!ranges || count < 1) return nullptr;
        document::checked(page);
        RangeList copies;
        // The numbers are copied unchecked and may lie off the page, so whoever reads them must go
        // through clampToPage or allow for it.
        for (const PDTextSelectRange& range : std::span(ranges, size_t(count))) copies.add(range);
        return newSelection(&page->doc, page->number, std::move(copies));
    });
}

PDTextSelect PDTextSelectCreateWordHilite(PDPage page, const PDHiliteEntry* entries, int32_t count) {
    return entry([&]() -> PDTextSelect {
        if (!entries || count < 1) return nullptr;
        document::checked(page);
        const size_t wordCount = HeldWords(&page->doc, page->number)->size();
        RangeList ranges;
        for (const auto [first, length] : std::span(entries, size_t(count))) {
            // A length of 0 counts as one word. On a page of 10 words, {4, 0} selects word 4 and
            // {8, 5} selects 8 and 9; an entry that starts at 10 or later is skipped.
            if (first < wordCount) addWords(ranges, first, std::min(first + std::max<size_t>(length, 1), wordCount));
        }
        return newSelection(&page->doc, page->number, std::move(ranges));
    });
}

RecLst PDTextSelectRangeConvertSorted(PDPage page, PDTextSelectRange* ranges, int32_t count) {
    return entry([&] {
        requireArgument(ranges && count > 0);
        document::checked(page);
        // The temporary HeldWords lasts until the whole expression is done, so the words stay held
        // throughout. The caller gets a list to dispose of, empty if no word is touched, and finds
        // its own ranges' ends lowered to the page.
        return toListOrder(*HeldWords(&page->doc, page->number), {ranges, size_t(count)}).release();
    });
}
