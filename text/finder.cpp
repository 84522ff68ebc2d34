/*
 * Keeps the set of live finders, lets each finder cache the words of one page, and offers both
 * through C functions. A request for a page goes through `acquire`, which reads the page only if
 * it is not the cached one and counts the caller as a user. Lists that are replaced while in use
 * are kept until the count falls to zero. Page changes renumber or drop an idle list.
 * `startFinderList` has to run before the first finder is made, since the constructor enters the
 * finder in the set.
 */
#include "text/finder.h"

#include <algorithm>
#include <utility>

#include "content/errors.h"
#include "document/document.h"
#include "support/memory/hash_map.h"
#include "support/scope.h"
#include "text/reader/page_reader.h"

using namespace vern;
using namespace vern::text;

namespace {

constexpr int32_t kLatestVersion = 2;
constexpr int32_t kChangeThatKeepsWords = 4;

// Every finder, the documents' own among them, from PDInitialize to PDShutdown.
constinit HashSet<PDWordFinder>* liveFinders = nullptr;

HashSet<PDWordFinder>& finders() {
    requireArgument(liveFinders != nullptr);
    return *liveFinders;
}

// The cached list, if there is a finder and it has one.
WordList* listOf(PDWordFinder finder) { return finder ? finder->list() : nullptr; }

// A missing list or an index out of range gives null. PDWordFinderGetNextWord relies on this at
// the end: after the last of five words it asks for index 5.
PDWord wordAt(PDWordFinder finder, int32_t index) {
    const WordList* list = finder->list();
    return list && index >= 0 && size_t(index) < list->size() ? &(*list)[index] : nullptr;
}

std::span<PDWord> sortedArray(PDWordFinder finder) {
    return listOf(finder) ? finder->list()->sorted() : std::span<PDWord>();
}

std::span<PDWord> readingArray(PDWordFinder finder) {
    return listOf(finder) && (finder->orders & kPDWordFinderReadingOrder) ? finder->list()->reading()
                                                                          : std::span<PDWord>();
}

// The addresses are subtracted as unsigned numbers, so a slot before the array wraps to a huge
// index and fails the range check. With 8-byte pointers, a slot 24 bytes in has index 3. The range
// is checked first, so that `*slot` is read only inside the array; an empty array refuses every
// slot.
int32_t indexOfSlot(std::span<PDWord> array, PDWord* slot) {
    const size_t index =
        (reinterpret_cast<uintptr_t>(slot) - reinterpret_cast<uintptr_t>(array.data())) / sizeof(PDWord);
    requireArgument(index < array.size() && *slot);
    return int32_t(index);
}

}  // namespace

PDWordFinderRec::PDWordFinderRec(PDDocRec& document, const PDCharType* types, const char* const* glyphNames,
                                 uint32_t wantedOrders)
    : orders(wantedOrders), codeMaps(types, glyphNames), doc_(&document), docSerialNumber_(document.serialNumber) {
    finders().insert(this);
}

PDWordFinderRec::~PDWordFinderRec() {
    // Tests the pointer rather than calling `finders()`, which would raise from a destructor if
    // the finder outlives the set.
    if (liveFinders) liveFinders->erase(this);
}

PDDocRec& PDWordFinderRec::document() const {
    // The address alone is not enough: a later document may occupy the memory of a closed one. The
    // serial number tells them apart.
    requireArgument(document::checked(doc_).serialNumber == docSerialNumber_);
    return *doc_;
}

WordList& PDWordFinderRec::acquire(int32_t pageNumber) {
    requireArgument(pageNumber >= 0);
    // A host can get here from inside a read that the finder is waiting for.
    require(!loading_, ContentError::AlreadyRunning);
    if (pageNumber != cachedPage()) {
        // Earlier callers still hold references into this list, so it is moved aside instead of
        // freed. Moving the owner leaves the words where they are.
        if (list_ && isInUse()) replaced_.push_back(std::move(list_));
        list_.reset();
    }

    // Counted before anything is loaded, because a purge during an allocation drops only a list
    // that is not in use. If a later step raises, `undo` takes the count back.
    ++useCount_;
    ScopeExit undo([&] { release(); });
    if (!list_) load(pageNumber);
    list_->makeArrays();
    undo.dismiss();
    return *list_;
}

void PDWordFinderRec::load(int32_t pageNumber) {
    const ScopedValue loading(loading_, true);
    requireArgument(pageNumber < document().pageCount());
    // Comes before the read, because runs refer to code maps while a page is being read. The
    // `loading_` flag keeps a nested `acquire` from getting here meanwhile.
    codeMaps.trim();
    list_ = readWords(*this, pageNumber);
    // Set only after the read has succeeded. If it raises, `list_` is still null and `cachedPage`
    // answers kNoPage.
    pageNumber_ = pageNumber;
}

void PDWordFinderRec::release() {
    require(isInUse(), GeneralError::ReleasedTooOften);
    // The count does not tell which list a caller holds, so replaced lists go only when nobody
    // holds any. After acquiring page 3 and then page 5, the first release frees nothing; the
    // second frees the words of page 3, and those of page 5 stay cached.
    if (--useCount_ == 0) replaced_.clear();
}

bool PDWordFinderRec::PDWordFinderPurgeProc(int32_t) {
    // `pageNumber_` can keep its old value after the reset, since `cachedPage` looks at `list_`
    // first. The result tells whether a list was given up.
    if (!list_ || isInUse()) return false;
    list_.reset();
    return true;
}

void PDWordFinderRec::pagesChanged(int32_t change, int32_t firstPage, int32_t lastPage) {
    if (!list_ || isInUse() || pageNumber_ < firstPage || change == kChangeThatKeepsWords) return;
    // Computed in 64 bits so that extreme page numbers cannot overflow; the new page number is
    // then clamped to 32 bits.
    const int64_t count = int64_t(lastPage) - firstPage + 1;
    // Insertion is tested first, because a cached page inside the inserted range moves instead of
    // being dropped. Inserting pages 2 to 3 turns cached page 2 into 4. Deleting pages 2 to 3
    // drops a cached page 2 and turns page 5 into 3. Other changes affect only pages within their
    // range.
    if (change == kPDPagesInserted) {
        pageNumber_ = saturate<int32_t>(pageNumber_ + count);
    } else if (pageNumber_ <= lastPage) {
        list_.reset();
    } else if (change == kPDPagesDeleted) {
        pageNumber_ = saturate<int32_t>(pageNumber_ - count);
    }
}

void text::startFinderList() { liveFinders = make<HashSet<PDWordFinder>>().release(); }

// Clears the global before the set is destroyed, so finders that are destroyed later skip their
// erasure. The set does not own the finders in it.
void text::stopFinderList() { Owned<HashSet<PDWordFinder>>(std::exchange(liveFinders, nullptr)).reset(); }

PDWordFinderRec& text::checked(PDWordFinder finder) {
    requireArgument(finders().contains(finder));
    return *finder;
}

PDWordFinderRec& text::documentFinder(PDDoc doc) {
    requireArgument(document::checked(doc).words != nullptr);
    return static_cast<PDWordFinderRec&>(*doc->words);
}

// The order matters: the document is held before its page is read, and `finder_` is set only once
// `acquire` has succeeded, so a failed one is not released twice. Destruction runs backwards,
// releasing the words before the document.
HeldWords::HeldWords(PDWordFinderRec& finder, int32_t pageNumber)
    : doc_(document::hold(finder.document())), list_(finder.acquire(pageNumber)), finder_(&finder) {}

// ---- Finders

PDWordFinder PDDocCreateWordFinder(PDDoc doc, const PDCharType* charTypes, const char* const* glyphNames,
                                   const char* const*, int32_t version, uint32_t orders, void*) {
    return entry([&] {
        requireArgument(version >= 0 && version <= kLatestVersion);
        return make<PDWordFinderRec>(document::checked(doc), charTypes, glyphNames, orders).release();
    });
}

void PDWordFinderDestroy(PDWordFinder finder) {
    entry([&] {
        // Null, a finder in use and a document's own finder are passed over silently, whereas a
        // handle that is not in the live set raises.
        if (finder && !checked(finder).isInUse() && !finder->belongsToDocument) Destroy()(finder);
    });
}

PDWordFinder PDDocGetWordFinder(PDDoc doc, int32_t version) {
    return entry([&] {
        return doc && (version == kPDWordFinderLatestVersion || version == kLatestVersion) ? &documentFinder(doc)
                                                                                           : nullptr;
    });
}

int16_t PDWordFinderGetLatestAlgVersion(PDWordFinder) { return kLatestVersion; }

void PDDocVerifyWordFinder(PDDoc doc, int32_t change, int32_t firstPage, int32_t lastPage, uint32_t failed) {
    entry([&] {
        // A document without a finder has nothing to update; without this test `documentFinder`
        // would raise.
        if (doc && !failed && document::checked(doc).words)
            documentFinder(doc).pagesChanged(change, firstPage, lastPage);
    });
}

// ---- Word lists

void PDWordFinderAcquireWordList(PDWordFinder finder, int32_t pageNumber, PDWord* firstWord, PDWord** sorted,
                                 PDWord** reading, int32_t* count) {
    entry([&] {
        requireArgument(finder && firstWord && count && pageNumber >= 0);
        *count = 0;
        // A list that has just been made stores both outputs, whatever the finder's orders.
        const bool isNew = pageNumber != finder->cachedPage();
        WordList& list = finder->acquire(pageNumber);
        *count = int32_t(list.size());
        // An empty page is held all the same: the caller gets a count of 0, finds the other
        // outputs untouched and still owes a release.
        if (list.empty()) return;

        *firstWord = &list[0];
        if (sorted && (isNew || (finder->orders & kPDWordFinderSortedOrder))) *sorted = list.sorted().data();
        if (reading && (isNew || (finder->orders & kPDWordFinderReadingOrder))) *reading = readingArray(finder).data();
    });
}

void PDWordFinderReleaseWordList(PDWordFinder finder) {
    entry([&] {
        if (finder) finder->release();
    });
}

KSBool PDWordFinderEnumWords(PDWordFinder finder, int32_t pageNumber, PDWordProc proc, void* clientData) {
    return entry([&] {
        requireArgument(finder && proc);
        // Held across the whole loop, since each HeldWords below holds the document for one page
        // only.
        const document::HeldDocument doc = document::hold(finder->document());
        const bool all = pageNumber == kPDAllPages;
        requireArgument(all || (pageNumber >= 0 && pageNumber < doc->pageCount()));

        // The range is half open: page 4 alone runs from 4 to 5, all pages from 0 to the page
        // count.
        const int32_t end = all ? doc->pageCount() : pageNumber + 1;
        for (int32_t page = all ? 0 : pageNumber; page < end; ++page) {
            // Released at the end of each turn, also when `proc` stops the enumeration. The word
            // count is taken once per page, so words that `proc` adds are not visited.
            const HeldWords words(*finder, page);
            // By index, because `proc` may add to the list.
            for (size_t index = 0, count = words->size(); index < count; ++index) {
                if (!callHost(proc, finder, &(*words)[index], page, clientData)) return true;
            }
        }
        return true;
    });
}

KSBool PDWordFinderCacheWord(PDWordFinder finder, PDWord word) {
    return entry([&] {
        requireArgument(listOf(finder) && word);
        // Acquiring the cached page reads nothing anew; it keeps a purge from dropping the list
        // while the word is added.
        HeldWords(*finder, finder->cachedPage())->add(*word);
        return true;
    });
}

int32_t PDWordFinderGetCachedPgNum(PDWordFinder finder) {
    return finder ? finder->cachedPage() : PDWordFinderRec::kNoPage;
}

// ---- Finding one's way in the list

PDWord PDWordFinderGetNthWord(PDWordFinder finder, int32_t index) {
    return entry([&] {
        requireArgument(finder);
        return wordAt(finder, index);
    });
}

PDWord PDWordFinderGetNextWord(PDWordFinder finder, PDWord word) {
    return entry([&] { return wordAt(finder, PDWordFinderGetWordIndex(finder, word) + 1); });
}

int32_t PDWordFinderGetWordIndex(PDWordFinder finder, PDWord word) {
    return entry([&] {
        requireArgument(finder && word);
        return word->listIndex;
    });
}

PDWord PDWordFinderGetOffset(PDWordFinder finder, int32_t offset) {
    if (!listOf(finder)) return nullptr;
    const std::span<const PDWord> words = finder->list()->words();
    // Searches from the front; if several words cover the offset, the first in list order wins.
    const auto found = std::ranges::find_if(words, [&](PDWord word) { return word->covers(offset); });
    return found != words.end() ? *found : nullptr;
}

PDWord* PDWordFinderGetSortedWord(PDWordFinder finder, PDWord word) {
    const std::span<PDWord> sorted = sortedArray(finder);
    return word && word->sortedIndex < sorted.size() ? &sorted[word->sortedIndex] : nullptr;
}

// Searches the array from the front, unlike the sorted lookup, which uses the index stored in the
// word. For a finder without reading order the array is empty, and the answer is null.
PDWord* PDWordFinderGetReadingWord(PDWordFinder finder, PDWord word) {
    const std::span<PDWord> reading = readingArray(finder);
    const auto found = std::ranges::find(reading, word);
    return found != reading.end() ? &*found : nullptr;
}

int32_t PDWordFinderGetSortedWordIndex(PDWordFinder finder, PDWord* slot) {
    return entry([&] { return indexOfSlot(sortedArray(finder), slot); });
}

int32_t PDWordFinderGetReadingWordIndex(PDWordFinder finder, PDWord* slot) {
    return entry([&] { return indexOfSlot(readingArray(finder), slot); });
}
