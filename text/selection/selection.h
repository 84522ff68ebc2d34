// The record behind a PDTextSelect.
#pragma once

#include <vern/text/selection.h>

#include "text/finder.h"
#include "text/selection/record_list.h"

namespace vern::text {

using RangeList = RecordList<PDTextSelectRange>;

// Indexes of words that a page has.
struct WordSpan {
    size_t first, end;
};

// The words that a range touches, whatever numbers it holds. Its end is lowered to `wordCount`, for good.
WordSpan clampToPage(PDTextSelectRange& range, size_t wordCount);

// The same whole words, in list order, as ranges of the sorted array have.
RangeList toListOrder(WordList& words, std::span<PDTextSelectRange> sortedRanges);

// For PDTextSelectDestroy; null without ranges.
PDTextSelect newSelection(PDDoc doc, int32_t pageNumber, RangeList ranges);

}  // namespace vern::text

struct PDTextSelectRec {
    PDTextSelectRec(PDDoc document, int32_t page, vern::text::RangeList selected)
        : doc(document), pageNumber(page), ranges(std::move(selected)) {}

    vern::text::HeldWords holdWords() const { return {doc, pageNumber}; }

    PDDoc const doc;
    const int32_t pageNumber;  // a document's pages never change places
    uint32_t flags = kPDTextSelectInitialFlags;
    vern::text::RangeList ranges;
    FixedRect bounds = vern::kEmptyRect;  // until they are asked for
    PDTextSelect next = nullptr;          // for another page
};
