// The words of a selection: where they are, and what they say.
#include <algorithm>

#include "support/function_ref.h"
#include "text/selection/selection.h"

using namespace vern;
using namespace vern::text;

namespace {

// Walks the words that a selection covers and hands out their quads, an array of marks or their
// text. The record's ranges are clamped to the page's word count and become either spans, for the
// quads, or a HitList, for the marks and the text; both are copies, taken while the words are
// held. Quads follow the order of the ranges and repeat where ranges overlap, whereas text follows
// the word list and gives a marked word once. An answer of 0 from a host's procedure ends the
// walk.
constexpr std::string_view kNothing = "", kBlank = " ", kNewLine = "\r\n";

// A copy, which a host's procedure cannot pull from under a walk.
Vector<WordSpan> spansOf(PDTextSelectRec& record, const WordList& words) {
    Vector<WordSpan> spans;
    spans.reserve(record.ranges.size());
    for (PDTextSelectRange& range : record.ranges.records()) spans.push_back(clampToPage(range, words.size()));
    return spans;
}

// Until `visit` answers false.
void forEachQuad(PDTextSelectRec& record, FunctionRef<bool(const FixedQuad&)> visit) {
    // The hold has to last through the loop, because `visit` may call a host and the spans are
    // indexes into these words.
    const HeldWords words = record.holdWords();
    for (const WordSpan span : spansOf(record, *words)) {
        for (size_t index = span.first; index < span.end; ++index) {
            const PDWordRec& word = (*words)[index];
            for (size_t quad = 0; quad < word.quadCount(); ++quad) {
                if (!visit(word.quadAt(quad))) return;
            }
        }
    }
}

struct HitList {
    // There is one byte more than there are words, so that `&hits[span.end]` still names an
    // element when a span ends with the last word. That byte stays uninitialized.
    HitList(PDTextSelectRec& record, const WordList& words) : hits(makeUninitialized<uint8_t>(words.size() + 1)) {
        std::fill_n(hits.get(), words.size(), 0);
        for (PDTextSelectRange& range : record.ranges.records()) {
            const WordSpan span = clampToPage(range, words.size());
            std::fill(&hits[span.first], &hits[span.end], 1);
            total += wholeWordsOf(range);
            if (span.first < span.end) end = std::max(end, span.end);
        }
    }

    // A word selected in part is marked, but only the words up to the range's end are counted.
    static int32_t wholeWordsOf(const PDTextSelectRange& range) {
        // A `first` below 0 counts from word 0, so -1 to 3 makes 3. A range that runs backwards
        // counts as 0, and 64 bits keep the subtraction from overflowing.
        return int32_t(std::max<int64_t>(int64_t(range.end) - std::max(range.first, 0), 0));
    }

    Block<uint8_t[]> hits;
    int32_t total = 0;  // a word counts once for each range that has it
    size_t end = 0;     // just past the last hit
};

std::string_view separatorBetween(const PDWordRec& word, const PDWordRec& next) {
    const FixedRect box = word.normalizedBox(), nextBox = next.normalizedBox();
    const int64_t height = int64_t(box.top) - box.bottom;
    const int64_t lesserHeight = std::min(height, int64_t(nextBox.top) - nextBox.bottom);
    const int64_t drop = int64_t(box.bottom) - nextBox.bottom;

    // With heights of 12 and 8 the limit is 8 + 2 = 10, so a drop of 11 starts a new line.
    if (drop > lesserHeight + (lesserHeight >> 2)) return kNewLine;
    if (word.has(kPDWordFollowedBySpace | kPDWordLastOnLine)) return kBlank;
    // The shift binds before the comparison: at a height of 12, punctuation gets a blank once the
    // drop exceeds 6.
    return word.has(kPDWordTrailingPunctuation) && drop > height >> 1 ? kBlank : kNothing;
}

// Answers whether `proc` wants more.
bool sendWord(PDWordFinderRec& finder, const PDWordRec& word, std::string_view separator, PDTextSelectTextProc proc,
              void* clientData) {
    char text[kMaxWordLength + kNewLine.size()];
    std::ranges::copy(separator, std::ranges::transform(word.chars, text, &WordChar::code).out);
    const auto length = int32_t(word.chars.size());
    const auto startOf = [&](PDStyle style) { return std::clamp<int32_t>(style->firstChar, 0, length); };

    PDStyleRec first = finder.stylesOf(word);
    for (PDStyle style = &first; style; style = style->next) {
        const int32_t start = startOf(style);
        // The last style takes the separator along. Five characters with styles at 0 and 3 and a
        // blank to follow go out as 0 to 3, then 3 to 6.
        const int32_t end = style->next ? startOf(style->next) : length + int32_t(separator.size());
        // A copy, because the host is given the address of its color and the table may move its
        // elements if it grows meanwhile.
        const PDStyleInfo info = finder.styles[style->index];
        if (!callHost(proc, clientData, PDStyleGetFont(style), info.size, &info.color, text + start,
                      std::max(end - start, 0)))
            return false;
    }
    return true;
}

}  // namespace

void PDTextSelectGetBoundingRect(PDTextSelect record, FixedRect* rect) {
    entry([&] {
        requireArgument(rect);
        FixedRect all = record ? record->bounds : kEmptyRect;
        // An empty rectangle stands for "not yet computed", so a selection without quads is walked
        // again at the next call.
        if (record && isEmpty(all)) {
            forEachQuad(*record, [&](const FixedQuad& quad) {
                all = united(all, bounds(quad));
                return true;
            });
            record->bounds = all;
        }
        *rect = all;
    });
}

void PDTextSelectEnumQuads(PDTextSelect record, PDTextSelectQuadProc proc, void* clientData) {
    entry([&] {
        if (!record) return;
        requireArgument(proc);
        const int32_t pageNumber = record->pageNumber;
        forEachQuad(*record, [&](const FixedQuad& quad) { return callHost(proc, clientData, pageNumber, &quad) != 0; });
    });
}

uint8_t* PDTextSelectHitListCreate(PDTextSelect record, int32_t* count) {
    return entry([&] {
        requireArgument(record);
        HitList list(*record, *record->holdWords());
        if (count) *count = list.total;
        // The block now belongs to the caller, who gives it back through
        // PDTextSelectHitListDestroy.
        return list.hits.release();
    });
}

void PDTextSelectHitListDestroy(uint8_t* hits) { KSfree(hits); }

void PDTextSelectEnumText(PDTextSelect record, PDTextSelectTextProc proc, void* clientData) {
    entry([&] {
        if (!record) return;
        requireArgument(proc);
        const HeldWords words = record->holdWords();
        const HitList list(*record, *words);
        for (size_t index = 0; index < list.end; ++index) {
            if (!list.hits[index]) continue;
            const PDWordRec& word = (*words)[index];
            // The next word on the page decides, whether or not it is selected. The last hit gets
            // no separator.
            const auto separator = index + 1 < list.end ? separatorBetween(word, (*words)[index + 1]) : kNothing;
            if (!sendWord(words.finder(), word, separator, proc, clientData)) return;
        }
    });
}
