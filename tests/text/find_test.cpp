/*
 * Searches laid-out pages for words and phrases, and tests the string helpers that split and strip
 * words. A finder remembers its place between calls, so each search begins with `start` and then
 * steps through hits with `next`. A hit is an owned selection, empty when nothing more is found,
 * and the fixture turns it into text or word ranges for comparison.
 */
#include "tests/text/selection_fixture.h"

namespace vern::test {
namespace {

class Find : public SelectionFixture {
protected:
    // Resetting destroys the former finder, so the search begins afresh. A page the document lacks
    // raises from the second call.
    void start(int32_t pageNumber = 0) {
        find_.reset(PDFindCreate(doc));
        PDFindSetPage(find_.get(), pageNumber);
    }
    Selection next(const char* pattern, uint32_t flags = 0, PDFindCancelProc cancel = nullptr) {
        return Selection(PDFindText(find_.get(), pattern, flags, nullptr, nullptr, cancel, nullptr));
    }

private:
    std::unique_ptr<PDFindRec, Calls<PDFindDestroy>> find_;
};

// A hit covers whole words even when the pattern matches just a part, so "fish" selects
// "swordfish". Whole-word search disregards punctuation around a word, and a word hyphenated
// across lines matches in its joined form.
TEST_F(Find, MatchesWordsAndPhrases) {
    show({R"((a word, * \(Word\) words swordfish) Tj 0 -20 Td (tail well-known 3.5 exam-) Tj
             0 -20 Td (ple) Tj)"});
    const struct {
        const char* pattern;
        uint32_t flags;
        const char* hits;
    } cases[] = {
        {"word", 0, "word,|(Word)|words|swordfish|"},
        {"word", kPDFindWholeWords, "word,|(Word)|"},
        {"Word", kPDFindMatchCase, "(Word)|"},
        {"word,", 0, "word,|"},
        {"a", kPDFindWholeWords, "a|"},
        {"fish tail", 0, "swordfish\r\ntail|"},
        {"fish tail", kPDFindWholeWords, ""},
        {"word word", kPDFindWholeWords, ""},  // the star between them is a word too
        {"word word", 0, "(Word) words|"},
        {"well-known", kPDFindWholeWords, "well-known|"},
        {"3.5", kPDFindWholeWords, "3.5|"},
        {"example", kPDFindWholeWords, "exam-ple|"},
    };
    for (const auto& [pattern, flags, expected] : cases) {
        start();
        std::string hits;
        while (const Selection hit = next(pattern, flags)) hits += textOf(hit) + '|';
        EXPECT_EQ(hits, expected) << pattern;
    }
}

TEST_F(Find, StepsBothWaysInTheOrderOfPosition) {
    // The second string is drawn later but 40 units higher, so by position the words run x1, x2,
    // x3, no, while their word numbers are 2, 3, 0, 1.
    show({"", "(x3 no) Tj 0 40 Td (x1 x2) Tj"});
    start(1);
    EXPECT_EQ(textOf(next("x", kPDFindBackward)), "x3");
    // Nothing follows x3, and the failed step leaves the finder at the end, so the next step back
    // finds x3 again.
    EXPECT_FALSE(next("x"));
    EXPECT_EQ(textOf(next("x", kPDFindBackward)), "x3");
    EXPECT_EQ(textOf(next("x", kPDFindBackward)), "x2");
    // Gathers every match on the page as ranges of word numbers without moving the place, so the
    // step after it goes on from x2 to x1.
    EXPECT_EQ(rangesOf(next("x", kPDFindAllMatches).get()), "0-1 2-4");
    EXPECT_EQ(textOf(next("x", kPDFindBackward)), "x1");
    EXPECT_FALSE(next("x", kPDFindBackward));

    start(1);
    EXPECT_FALSE(next("x", 0, [](void*) -> KSBool { return true; }));
    start(0);
    // The search stays on its page: page 0 is empty, and the matches on page 1 are not reached.
    EXPECT_FALSE(next("x") || next("x", kPDFindAllMatches));
    EXPECT_RAISES(GeneralError::BadArgument, start(2));
    EXPECT_RAISES(GeneralError::BadArgument, PDFindText(nullptr, "x", 0, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Find, SplitsAndFiltersStrings) {
    const struct {
        const char *text, *split, *filtered;
    } cases[] = {
        {"(a,b) 1,5 x.y", "(a, b) 1,5 x. y", "a,b 1,5 x.y"},
        {" -- -5. it's 'so'", " -- -5. it's 'so'", "-5 it's so"},
        {"plain words", "plain words", "plain words"},
    };
    char out[32];
    for (const auto& [text, split, filtered] : cases) {
        // The result counts the spaces put in: "(a,b) 1,5 x.y" gains two, since the comma between
        // digits does not split.
        EXPECT_EQ(size_t(PDWordSplitString(nullptr, out, text, sizeof out)), strlen(split) - strlen(text));
        EXPECT_STREQ(out, split);
        EXPECT_EQ(PDWordFilterString(nullptr, out, text) != 0, strlen(filtered) < strlen(text));
        EXPECT_STREQ(out, filtered);
    }
    char small[4];
    PDWordSplitString(nullptr, small, "ab-cd", sizeof small);
    EXPECT_STREQ(small, "ab-");
}

TEST_F(Find, FiltersWordsIntoSmallBuffers) {
    std::string all;
    for (const PDWord word : wordsOf("(I \\(a\\) .5% ** four) Tj")) {
        char out[4];
        int32_t length = -1;
        const bool dropped = PDWordFilterWord(word, out, sizeof out, &length);
        EXPECT_EQ(size_t(length), strlen(out));
        all.append(out).append(dropped ? "<" : "=");
    }
    // A cut to fit counts as dropping too: "four" leaves "fou" and a terminator in four bytes.
    // "**" leaves an empty string.
    EXPECT_EQ(all, "I=a<.5<<fou<");
}

}  // namespace
}  // namespace vern::test
