#pragma once

#include <optional>

#include "text/reader/word_builder.h"

namespace vern::text {

// Decides where the words of a line end.
class WordBreaker {
public:
    WordBreaker(Line& line, WordBuilder& builder) : line_(line), builder_(builder) {}

    // Makes words of the line and empties it. `following` begins the next line, and is null at the end of the page. If
    // the last word is hyphenated onto that, the line is left to be continued, unless `keepHyphens` forbids it.
    void PDWordFinderAssembleWords(const Run* following, bool keepHyphens);

private:
    enum class Break : uint8_t { None, Space, Punctuation, Gap };

    struct WordEnd {
        Cursor next;  // may stand just past the end of its run
        PDWordAttr attributes;
    };

    void startAt(Cursor start);
    void skipBlanks();
    std::optional<WordEnd> findWordEnd();
    bool joinsFollowingLine();
    bool markLineEndHyphen();

    std::optional<WordEnd> PDWordFinderScanChars();
    std::optional<WordEnd> endAtPunctuation(Fixed leastGap);
    Break PDWordFinderClassifyChar(const Run& run, size_t at, Fixed leastGap);
    Break classifySpace(const Run& run, size_t at);
    Break classifyPunctuation(const Run& run, size_t at);

    std::optional<WordEnd> PDWordFinderScanRuns();
    bool PDWordFinderRunGap(const Run& run, const Run& next) const;

    Line& line_;
    WordBuilder& builder_;
    const Run* following_ = nullptr;
    bool keepHyphens_ = false;

    Cursor start_, scan_;  // of the current word
    int64_t gapSum_ = 0;   // between its runs so far
};

}  // namespace vern::text
