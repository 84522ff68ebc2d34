// The ways in which a pattern and a page's words are made comparable.
#pragma once

#include "support/memory/containers.h"
#include "text/word.h"

namespace vern::text {

// The type of every output code.
class CharTypes {
public:
    // Null stands for the host character set.
    explicit CharTypes(const PDCharType* table = nullptr);

    PDCharType operator[](char code) const { return table_[uint8_t(code)]; }

private:
    const PDCharType* table_;
};

struct SplitText {
    String text;
    int32_t blanksInserted = 0;
};

// With a blank wherever a word begins after punctuation, and cut to `limit` characters.
SplitText splitAtBreaks(std::string_view text, size_t limit, CharTypes types);

// Without the punctuation around its words, and without leading blanks.
String withoutPunctuation(std::string_view text, CharTypes types);

// Appends what is left of the word's first `limit` characters without the punctuation around them, the hyphens of line
// ends and the glyphs that mean nothing to us.
void appendFiltered(String& text, const PDWordRec& word, size_t limit = kMaxWordLength);

}  // namespace vern::text
