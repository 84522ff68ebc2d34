// The life of a word list, and its orders.
#include <unistd.h>

#include <vern/support/memory.h>

#include "tests/common/limits.h"
#include "tests/text/finder_host.h"
#include "tests/text/words_fixture.h"

namespace vern::test {
namespace {

// Holds a page's words.
struct Acquired {
    // If acquiring raises, the object was not constructed and its destructor does not run, so a
    // failed acquisition is not released.
    Acquired(PDWordFinder owner, int32_t page) : finder(owner) {
        PDWordFinderAcquireWordList(finder, page, &first, &sortedArray, &readingArray, &count);
    }
    ~Acquired() { PDWordFinderReleaseWordList(finder); }

    std::span<const PDWord> sorted() const { return {sortedArray, size_t(count)}; }
    std::span<const PDWord> reading() const { return {readingArray, size_t(count)}; }

    PDWordFinder finder;
    PDWord first = nullptr, *sortedArray = nullptr, *readingArray = nullptr;
    int32_t count = -1;
};

class Finder : public WordsFixture {
protected:
    // Replaces `doc` and answers the finder that belongs to that document, which the tests need
    // not destroy.
    PDWordFinder finderOf(const std::vector<std::string>& pages) {
        return PDDocGetWordFinder(doc = document(pages), 0);
    }

    PDDoc doc = nullptr;
};

TEST_F(Finder, KeepsHeldWordsWhileItTurnsToAnotherPage) {
    const PDWordFinder finder = finderOf({"(first page) Tj", "(second) Tj", ""});
    {
        const Acquired one(finder, 0), again(finder, 0);
        // Both acquisitions of page 0 share one list, yet each needs its own release.
        EXPECT_EQ(one.first, again.first);
        const Acquired two(finder, 1);
        EXPECT_RAISES(GeneralError::BadArgument, Acquired(finder, 3));
        // The failed turn to page 3 leaves no page cached, but the words held from pages 0 and 1
        // stay readable.
        EXPECT_EQ(PDWordFinderGetCachedPgNum(finder), -1);
        EXPECT_EQ(spelled(one.sorted()) + spelled(two.reading()), "first|pagesecond");

        const Acquired blank(finder, 2);
        EXPECT_EQ(std::tuple(blank.count, blank.first), std::tuple(0, nullptr));
        // The finder now stands on the blank page, so it knows no successor for a word of page 0,
        // although "page" follows there.
        EXPECT_EQ(PDWordFinderGetNextWord(finder, one.first), nullptr);
    }
    // The block has released each list it acquired, and the failed acquisition did not count, so
    // one more release is too many.
    EXPECT_RAISES(GeneralError::ReleasedTooOften, PDWordFinderReleaseWordList(finder));
}

TEST_F(Finder, IsMadeAndDestroyedOnlyWhenThatIsSafe) {
    const PDWordFinder own = finderOf({"(word) Tj"});
    EXPECT_EQ(PDDocGetWordFinder(doc, 2), own);
    EXPECT_EQ(PDDocGetWordFinder(doc, 1), nullptr);
    EXPECT_RAISES(GeneralError::BadArgument, PDDocCreateWordFinder(doc, nullptr, nullptr, nullptr, 3, 0, nullptr));
    // Destroying the document's own finder has no effect; it still delivers words afterwards.
    PDWordFinderDestroy(own);
    EXPECT_EQ(spelled(wordsOf(own)), "word");

    const PDWordFinder other = PDDocCreateWordFinder(doc, nullptr, nullptr, nullptr, 1, 0, nullptr);
    {
        const Acquired fresh(other, 0), cached(other, 0);
        // The finder stays in being while its words are held: the releases at the end of this
        // block still use it, and the destroy after the document is closed raises nothing.
        PDWordFinderDestroy(other);
        // This finder supplies the sorted array but no reading array, and a second acquisition of
        // the cached page does not supply the sorted one again.
        EXPECT_TRUE(fresh.sortedArray && !fresh.readingArray && !cached.sortedArray);
    }
    PDDocClose(doc);
    EXPECT_RAISES(GeneralError::BadArgument, Acquired(other, 1));
    PDWordFinderDestroy(other);
}

// A finder that is gone, given back by a C host, is refused without being read; under the sanitizers the old check
// read freed memory. Each use runs in a child, since a fault there would end the whole program.
TEST_F(Finder, OneThatIsGoneIsRefusedWithoutBeingRead) {
    // A finder made by the host outlives its document and can still be destroyed, whereas the
    // document's own finder goes with it. Destroying an own finder of an open document, or none,
    // passes without an error.
    const std::pair<FinderUse, KSErrorCode> cases[] = {
        {kFinderDestroyedTwice, kGeneralErrorBadArgument},
        {kOwnFinderOfClosedDocument, kGeneralErrorBadArgument},
        {kFinderOfClosedDocument, 0},
        {kOwnFinder, 0},
        {kNoFinder, 0},
    };
    for (const auto& [use, code] : cases) {
        const PDDoc doc = document({"(word) Tj"});
        // _exit, since the child leaves the library running.
        EXPECT_EXIT(_exit(destroyFinderAsHost(doc, use) == code ? 0 : 1), testing::ExitedWithCode(0), "") << use;
    }
}

TEST_F(Finder, FollowsChangesToPages) {
    const PDWordFinder finder = finderOf(std::vector<std::string>(6));
    // Each row gives a change, the page cached before it, and the page expected after it. The
    // notice covers 2 to 3, two pages, so an insertion moves page 5 to 7 and a deletion moves it
    // to 3. Page 3 itself is lost when deleted, page 1 stays, and the unlisted change 4 leaves the
    // cache alone.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {{kPDPagesInserted, 5, 7},
                                                           {kPDPagesInserted, 1, 1},
                                                           {kPDPagesDeleted, 5, 3},
                                                           {kPDPagesDeleted, 3, -1},
                                                           {kPDContentsAdded, 2, -1},
                                                           {kPDContentsAdded, 4, 4},
                                                           {4, 3, 3}};
    for (const auto& [change, cached, expected] : cases) {
        wordsOf(finder, cached);
        // Gives the notice alone; the document keeps its six pages, so each row can load its page
        // anew.
        PDDocVerifyWordFinder(doc, change, 2, 3, 0);
        EXPECT_EQ(PDWordFinderGetCachedPgNum(finder), expected) << change << " with " << cached;
    }
}

TEST_F(Finder, SurvivesEveryFailedAllocationAndGivesBackAnIdleList) {
    const std::string text = "(an exam-) Tj 0 -12 Td (ple) Tj /F2 10 Tf (s) Tj 1 1 -1 1 9 9 Tm (turned) Tj";
    // Each round fails one allocation later, on a new document so that nothing is cached from
    // before. A count of 3 means the list was built in full, which ends the loop.
    for (uint64_t successes = 0;; ++successes) {
        const PDWordFinder finder = PDDocGetWordFinder(doc = document({text}, "", "roff"), 0);
        int32_t count = 0;
        {
            const FailingAllocations failing(successes);
            raisedBy([&] { count = Acquired(finder, 0).count; });
        }
        // A failed acquisition must leave nothing held, and the same finder must then build the
        // full list once memory is back.
        EXPECT_RAISES(GeneralError::ReleasedTooOften, PDWordFinderReleaseWordList(finder));
        ASSERT_EQ(spelled(wordsOf(finder)), "an|exam-ples|turned") << successes;
        // Leaves before closing, since the checks below go on with this document.
        if (count == 3) break;
        PDDocClose(doc);
    }

    const PDWordFinder finder = PDDocGetWordFinder(doc, 0);
    // Allocations that fail make the library look for memory to give back, and a word list nobody
    // holds is given up.
    const auto cachedAfterShortage = [&] {
        const FailingAllocations failing(0);
        for (int round = 0; round < 4; ++round) KSmalloc(1);
        return PDWordFinderGetCachedPgNum(finder);
    };
    // The temporary holds the list until the end of the full expression, so the shortage cannot
    // take it and page 0 stays cached. In the next check nobody holds it, and it goes.
    EXPECT_EQ((Acquired(finder, 0), cachedAfterShortage()), 0);
    EXPECT_EQ(cachedAfterShortage(), -1);
}

TEST_F(Finder, EnumeratesAllPagesUntilStoppedOrFailed) {
    const PDWordFinder finder = finderOf({"(a b) Tj", "", "(c d) Tj"});
    const auto stopAtC = [](PDWordFinder, PDWord word, int32_t page, void* seen) -> KSBool {
        *static_cast<std::string*>(seen) += spelled({&word, 1}) + std::to_string(page);
        return page == 0;
    };
    std::string seen;
    EXPECT_TRUE(PDWordFinderEnumWords(finder, kPDAllPages, stopAtC, &seen));
    // The callback answers false on page 2, so "d" is not visited, yet the enumeration as a whole
    // still answers true.
    EXPECT_EQ(seen, "a0b0c2");

    const auto fail = [](PDWordFinder, PDWord, int32_t, void*) -> KSBool { KSRaise(1234); };
    // The code raised in the callback reaches the caller, and the page's list is released on the
    // way, as the last check proves.
    EXPECT_RAISES(1234, PDWordFinderEnumWords(finder, 0, fail, nullptr));
    EXPECT_RAISES(GeneralError::BadArgument, PDWordFinderEnumWords(finder, -1, fail, nullptr));
    EXPECT_RAISES(GeneralError::ReleasedTooOften, PDWordFinderReleaseWordList(finder));
}

TEST_F(Finder, TakesACopyOfAWordFromAnotherPage) {
    const PDWordFinder finder = finderOf({"0 9 Td (bor) Tj 1 g (rowed) Tj", "(own) Tj"});
    {
        const Acquired one(finder, 0), two(finder, 1);
        // Adds the word from page 0 to the list of page 1, where the finder stands. The block then
        // releases both lists, so what remains must be a copy of its own.
        PDWordFinderCacheWord(finder, one.first);
    }
    const Acquired both(finder, 1);
    EXPECT_EQ(spelled(both.sorted()), "borrowed|own");
    // The copy comes after "own" in reading order. Character 3 is the second 'r', the first one
    // drawn after the colour change, so styles must have been copied with the letters.
    EXPECT_NE(PDWordGetNthCharStyle(finder, both.reading()[1], 3), nullptr);
}

TEST_F(Finder, SortsByPosition) {
    // In the first case "b" stands 4 units above the line of "a" and "c" but still sorts between
    // them. The other two turn the text a quarter either way, and the order follows the direction
    // of the text.
    const std::pair<const char*, const char*> cases[] = {
        {"60 -12 Td (f) Tj 0 12 Td (c) Tj -60 -12 Td (d) Tj 0 12 Td (a) Tj 30 -12 Td (e) Tj 0 16 Td (b) Tj",
         "a|b|c|d|e|f"},
        {"0 -1 1 0 100 300 Tm (c d) Tj 0 12 Td (a b) Tj", "a|b|c|d"},
        {"0 1 -1 0 100 300 Tm (c d) Tj 0 12 Td (a b) Tj", "a|b|c|d"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(spelled(Acquired(finderOf({text}), 0).sorted()), expected);

    // Words in all directions cannot be put in any strict order, but none may get lost.
    std::string jumble;
    const char* turns[] = {"1 0 0 1 ", "0 1 -1 0 ", "0 -1 1 0 "};
    for (int n = 0; n < 300; ++n) {
        jumble +=
            turns[n % 3] + std::to_string(20 + n * 37 % 500) + ' ' + std::to_string(20 + n * 91 % 700) + " Tm (a ) Tj ";
    }
    const Acquired words(finderOf({jumble}), 0);
    ASSERT_EQ(words.count, 300);
    // Looking up each word must lead to a slot holding that very word, even where the order is not
    // consistent.
    for (const PDWord word : words.reading()) EXPECT_EQ(*PDWordFinderGetSortedWord(words.finder, word), word);
}

TEST_F(Finder, FindsWordsByPointOffsetAndSlot) {
    const PDWordFinder finder = finderOf({"0 -20 Td (low) Tj 0 20 Td (one two) Tj"});
    const Acquired words(finder, 0);
    // `hit` tells whether the point lies in the word; otherwise the slot is the next word in
    // sorted order. Right of the upper line that is "low", and below all words there is no slot.
    const auto at = [&](int x, int y) {
        KSBool hit = false;
        const PDWord* slot = PDWordFinderFindPoint(finder, intToFixed(x), intToFixed(y), &hit);
        return slot ? (hit ? "in " : "before ") + spelled({slot, 1}) : "";
    };
    EXPECT_EQ(at(130, 700), "in two");
    EXPECT_EQ(at(121, 700), "before two");
    EXPECT_EQ(at(300, 693), "before low");
    EXPECT_EQ(at(100, 600), "");

    const PDWord two = PDWordFinderGetOffset(finder, 9);
    EXPECT_EQ(two, PDWordFinderGetNthWord(finder, 2));
    EXPECT_EQ(PDWordFinderGetOffset(finder, 6), nullptr);
    // "low" is drawn first but stands lower, so "two" is second in the sorted order and third in
    // reading order.
    EXPECT_EQ(PDWordFinderGetSortedWordIndex(finder, PDWordFinderGetSortedWord(finder, two)), 1);
    EXPECT_EQ(PDWordFinderGetReadingWordIndex(finder, PDWordFinderGetReadingWord(finder, two)), 2);
    // A slot belongs to one array; a reading slot is refused where a sorted one is expected.
    EXPECT_RAISES(GeneralError::BadArgument, PDWordFinderGetSortedWordIndex(finder, words.readingArray));
}

}  // namespace
}  // namespace vern::test
