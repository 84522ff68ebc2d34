/*
 * Looks for a phrase on one page and hands out the matches as selections. The first PDFindText
 * after PDFindCreate or PDFindSetPage reads the pattern, compares it with runs of as many
 * neighbouring words in sorted order and stores the hits as ranges. Later calls leave the pattern
 * unread and step a cursor through those ranges, so a new pattern takes effect after
 * PDFindSetPage. Ranges count positions in the sorted array until a selection is made, which turns
 * them into list order.
 */
#include <algorithm>
#include <cstring>

#include <vern/support/strings.h>
#include <vern/text/find.h>

#include "document/document.h"
#include "text/search/filters.h"
#include "text/selection/selection.h"

using namespace vern;
using namespace vern::text;

namespace {

constexpr size_t kMaxPatternLength = 255;
constexpr uint32_t kTicksBetweenPolls = 30;
constexpr std::string_view kMayFollowWholeWord = ",.;!?-:'\"";

// A glyph that keeps its code in the font may be a zero.
void foldCase(String& text) {
    // KSuppercase takes a zero-terminated string, so the text is folded piece by piece. With a
    // zero between "ab" and "cd", the pieces start at 0 and at 0 + 2 + 1 = 3; the next step, 6, is
    // past the 5 characters.
    for (size_t at = 0; at < text.size(); at += std::strlen(&text[at]) + 1) KSuppercase(&text[at]);
}

class Pattern {
public:
    Pattern(const char* text, uint32_t flags) : wholeWords_(flags & kPDFindWholeWords) {
        String given(text, strnlen(text, kMaxPatternLength));
        if (!(flags & kPDFindMatchCase)) foldCase(given);
        text_ = splitAtBreaks(given, kMaxPatternLength, CharTypes()).text;
    }

    bool hasPunctuation() const { return withoutPunctuation(text_, CharTypes()).size() < text_.size(); }
    // "tax law" has one blank and gives 2. An empty pattern gives 1, so PDFindSearchPage can
    // subtract 1 without wrapping.
    size_t wordCount() const { return size_t(std::ranges::count(text_, ' ')) + !text_.ends_with(' '); }

    bool matches(std::string_view words) const {
        if (!wholeWords_) return words.find(text_) != words.npos;
        if (!words.starts_with(text_)) return false;
        const std::string_view rest = words.substr(text_.size());
        // "cat" matches the words "cat" and "cat," but not "cats", nor "cat.," where two
        // characters are left over.
        return rest.empty() || (rest.size() == 1 && kMayFollowWholeWord.find(rest) != rest.npos);
    }

private:
    String text_;
    bool wholeWords_;
};

// A page's words by position, each followed by a blank. A word of which the filter leaves nothing keeps its place,
// so that a phrase is not found across it.
class PageText {
public:
    PageText(std::span<const PDWord> sorted, bool keepPunctuation, bool keepCase) {
        words_.reserve(sorted.size());
        for (size_t slot = 0; slot < sorted.size(); ++slot) {
            const size_t start = text_.size();
            if (keepPunctuation) {
                for (const WordChar c : sorted[slot]->chars) text_ += char(c.code);
            } else {
                appendFiltered(text_, *sorted[slot]);
            }
            // The end is taken before the blank goes in. "tax" and "law" become "tax law " with
            // the offsets 0 to 3 and 4 to 7, so textOf(0, 1) is "tax law".
            words_.push_back({int32_t(slot), start, text_.size()});
            text_ += ' ';
        }
        if (!keepCase) foldCase(text_);
    }

    size_t wordCount() const { return words_.size(); }
    // No match begins at a word that has nothing left to match.
    bool isEmpty(size_t word) const { return words_[word].start == words_[word].end; }

    std::string_view textOf(size_t first, size_t last) const {
        return {text_.data() + words_[first].start, text_.data() + words_[last].end};
    }
    PDTextSelectRange rangeOf(size_t first, size_t last) const {
        return {words_[first].slot, words_[last].slot + 1, 0, 0};
    }

private:
    struct Word {
        int32_t slot;
        size_t start, end;
    };

    String text_;
    Vector<Word> words_;
};

// Asks the host now and then whether to give up.
class Cancellation {
public:
    Cancellation(PDFindCancelProc proc, void* clientData) : proc_(proc), clientData_(clientData) {}

    bool isRequested() {
        if (!proc_) return false;
        const uint32_t now = KSTicks();
        // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 5 is 21
        // ticks, still under 30.
        if (now - lastPoll_ < kTicksBetweenPolls) return false;
        lastPoll_ = now;
        return callHost(proc_, clientData_);
    }

private:
    PDFindCancelProc proc_;
    void* clientData_;
    uint32_t lastPoll_ = 0;
};

}  // namespace

struct PDFindRec {
    explicit PDFindRec(PDDoc document) : doc(document) { setPage(0); }

    void setPage(int32_t number) {
        // Checked before anything changes, so a refused number leaves the page and its matches as
        // they were. The constructor comes through here with page 0, so a document without pages
        // gets no finder.
        requireArgument(number >= 0 && number < document::checked(doc).pageCount());
        pageNumber = number;
        isSearchPending = true;
    }

    // False if it was cancelled. The matches up to there are kept.
    bool PDFindSearchPage(const Pattern& pattern, bool matchCase, Cancellation cancellation);
    PDTextSelect PDFindMakeSelection(bool allMatches);

    PDDoc const doc;
    int32_t pageNumber = 0;
    bool isSearchPending = true;
    RangeList matches;    // in the sorted array
    int32_t current = 0;  // may have stepped beyond either end
};

bool PDFindRec::PDFindSearchPage(const Pattern& pattern, bool matchCase, Cancellation cancellation) {
    const HeldWords words(doc, pageNumber);
    const PageText page(words->sorted(), pattern.hasPunctuation(), matchCase);
    // With 2 words in the pattern and 5 on the page, `first` runs from 0 to 3. Matches may
    // overlap, and a page with fewer words than the pattern has none.
    for (size_t first = 0, last = pattern.wordCount() - 1; last < page.wordCount(); ++first, ++last) {
        if (cancellation.isRequested()) return false;
        if (!page.isEmpty(first) && pattern.matches(page.textOf(first, last))) matches.add(page.rangeOf(first, last));
    }
    return true;
}

PDTextSelect PDFindRec::PDFindMakeSelection(bool allMatches) {
    if (allMatches ? matches.empty() : current < 0 || size_t(current) >= matches.size()) return nullptr;
    const HeldWords words(doc, pageNumber);
    const std::span chosen = allMatches ? matches.records() : matches.records().subspan(size_t(current), 1);
    return newSelection(doc, pageNumber, toListOrder(*words, chosen));
}

PDFind PDFindCreate(PDDoc doc) {
    return entry([&] { return make<PDFindRec>(doc).release(); });
}

void PDFindDestroy(PDFind find) {
    if (find) Destroy()(find);
}

void PDFindSetPage(PDFind find, int32_t pageNumber) {
    entry([&] {
        requireArgument(find);
        find->setPage(pageNumber);
    });
}

int32_t PDFindGetPage(PDFind find) { return find ? find->pageNumber : -1; }
PDDoc PDFindGetDoc(PDFind find) { return find ? find->doc : nullptr; }

PDTextSelect PDFindText(PDFind find, const char* pattern, uint32_t flags, void*, void*, PDFindCancelProc cancel,
                        void* clientData) {
    return entry([&]() -> PDTextSelect {
        requireArgument(find && (pattern || !find->isSearchPending));
        const bool backward = flags & kPDFindBackward, allMatches = flags & kPDFindAllMatches;
        // The flag goes off before the search starts, so a cancelled search is not taken up again
        // by the next call.
        if (std::exchange(find->isSearchPending, false)) {
            find->current = 0;
            find->matches.clear();
            if (!find->PDFindSearchPage({pattern, flags}, flags & kPDFindMatchCase, {cancel, clientData}))
                return nullptr;
            // Without matches this is -1, which PDFindMakeSelection answers with null.
            if (backward) find->current = int32_t(find->matches.size()) - 1;
        } else if (!allMatches) {
            // With 3 matches, a step on from 2 gives 3 and a null selection, and one step backward
            // returns to the last match. A second step past the end takes a second one back.
            find->current = saturatingAdd(find->current, backward ? -1 : 1);
        }
        return find->PDFindMakeSelection(allMatches);
    });
}
