/*
 * Separates words from punctuation for callers that work with plain strings or with finished
 * words. For strings, a table of character types decides: splitAtBreaks adds blanks after breaks,
 * and withoutPunctuation strips both ends of each blank-separated part. For a finished word,
 * appendFiltered goes by the classes already stored in its characters. The exported functions
 * check their pointers, build the result in a string of their own and then copy it out.
 */
#include "text/search/filters.h"

#include <algorithm>
#include <cstring>

#include <vern/text/find.h>

#include "resources/char_types.h"
#include "support/bytes.h"

namespace vern::text {
namespace {

// What may stand before the first digit of a number.
constexpr PDCharType kNumberPrefix = kPDCharComma | kPDCharPeriod | kPDCharHyphen;

// A character that is also a wildcard is exempt in both tests, so it is neither stripped nor
// followed by an added blank.
bool isPunctuation(PDCharType type) { return (type & kPDCharPunctuation) && !(type & kPDCharWildcard); }
bool breaksWords(PDCharType type) { return (type & kPDCharBreaksWords) && !(type & kPDCharWildcard); }

bool isInsideNumber(std::string_view text, size_t index, CharTypes types) {
    // The bounds are tested before the neighbours are read. The comma of "1,5" passes, but not
    // that of "1," or ",5".
    return (types[text[index]] & (kPDCharComma | kPDCharPeriod)) && index > 0 && index + 1 < text.size() &&
           (types[text[index - 1]] & types[text[index + 1]] & kPDCharDigit);
}

std::string_view trimmed(std::string_view word, CharTypes types) {
    // Decided once, before anything is stripped: "-5," becomes "-5", while in "(-5)" the
    // parenthesis comes first, so the hyphen gets no protection as a sign.
    const bool isNumber = word.size() > 1 && (types[word[0]] & kNumberPrefix) && (types[word[1]] & kPDCharDigit);
    while (!isNumber && !word.empty() && isPunctuation(types[word.front()])) word.remove_prefix(1);
    while (!word.empty() && isPunctuation(types[word.back()])) word.remove_suffix(1);
    return word;
}

bool isAsciiAlphanumeric(uint8_t code) {
    const char upper = toUpperAscii(char(code));
    return isDigit(code) || (upper >= 'A' && upper <= 'Z');
}

// Tells a word's own characters from the punctuation around them. An unclassified one is judged by its code.
class WordEdges {
public:
    // Punctuation does not keep a word from being a number, so "1,250" is one, but a single letter
    // does.
    explicit WordEdges(const PDWordRec& word)
        : isNumber_(word.has(kPDWordHasDigit) &&
                    !word.has(kPDWordHasLetter | kPDWordHasOtherClass | kPDWordHasLigature)) {}

    // Needs at least one character. In a number, a sign or point begins the word only if a digit
    // comes right after it.
    bool begins(std::span<const WordChar> chars) const {
        const WordChar c = chars.front();
        if (c.is(kPDCharDigit) || (c.is(kPDCharUnclassified) && belongs(c.code))) return true;
        if (isNumber_) return c.is(kNumberPrefix) && chars.size() > 1 && chars[1].is(kPDCharDigit);
        return c.is(kPDCharLetter | kPDCharOtherClass | kPDCharFromLigature | kPDCharDiacritic);
    }

    bool trails(WordChar c) const {
        return c.is(kPDCharHyphen) || isPunctuation(c.type) || (c.is(kPDCharUnclassified) && !belongs(c.code));
    }

private:
    bool belongs(uint8_t code) const { return isNumber_ ? isDigit(code) : isAsciiAlphanumeric(code); }

    bool isNumber_;
};

}  // namespace

// A null table selects the host's. The table is used in place, so it must outlive this object.
CharTypes::CharTypes(const PDCharType* table) : table_(table ? table : resources::kHostCharTypes.data()) {}

SplitText splitAtBreaks(std::string_view text, size_t limit, CharTypes types) {
    SplitText split;
    bool inWord = false, afterBreak = false;
    for (size_t index = 0; index < text.size() && split.text.size() < limit; ++index) {
        const PDCharType type = types[text[index]];
        if (type & kPDCharSpace) {
            inWord = afterBreak = false;
        } else if (breaksWords(type)) {
            // The blank is held back until another word character turns up. "a,b" becomes "a, b"
            // and "a--b" becomes "a-- b", while "(a)" and "1,250" stay as they are.
            afterBreak |= inWord && !isInsideNumber(text, index, types);
        } else {
            inWord = true;
            if (std::exchange(afterBreak, false)) {
                split.text += ' ';
                ++split.blanksInserted;
            }
        }
        // The added blank may have taken the last place, so the limit is tested again. With a
        // limit of 3, "a,b" ends after the blank.
        if (split.text.size() < limit) split.text += text[index];
    }
    return split;
}

String withoutPunctuation(std::string_view text, CharTypes types) {
    String result;
    while (!text.empty()) {
        const auto blank = std::ranges::find_if(text, [&](char c) { return types[c] & kPDCharSpace; });
        result += trimmed({text.begin(), blank}, types);
        if (blank == text.end()) break;
        // Leading blanks are dropped and later ones kept, even around a part that vanished: "(a) ,
        // b" becomes "a", two blanks and "b".
        if (!result.empty()) result += *blank;
        text = {blank + 1, text.end()};
    }
    return result;
}

void appendFiltered(String& text, const PDWordRec& word, size_t limit) {
    const WordEdges edges(word);
    // The limit applies before the ends are stripped, so punctuation that is cut away here also
    // uses up room.
    std::span chars = word.chars.first(std::min(word.chars.size(), limit));
    while (!chars.empty() && !edges.begins(chars)) chars = chars.subspan(1);
    while (!chars.empty() && edges.trails(chars.back())) chars = chars.first(chars.size() - 1);
    for (const WordChar c : chars) {
        // Within the word, punctuation stays but line-end hyphens go: "(co-op)" broken after its
        // hyphen gives "coop".
        if (!c.is(kPDCharLineEndHyphen) && (!c.is(kPDCharUnclassified) || isAsciiAlphanumeric(c.code)))
            text += char(c.code);
    }
}

}  // namespace vern::text

using namespace vern;
using namespace vern::text;

int32_t PDWordSplitString(const PDCharType* types, char* out, const char* in, int32_t size) {
    return entry([&] {
        requireArgument(out && in);
        // One place of `size` is held back: 8 allows 7 characters, and zero or less allows none.
        const SplitText split = splitAtBreaks(in, size_t(std::max(size, 1) - 1), CharTypes(types));
        copyToBuffer(split.text, out, size);
        return split.blanksInserted;
    });
}

KSBool PDWordFilterString(const PDCharType* types, char* out, const char* in) {
    return entry([&] {
        requireArgument(out && in);
        const std::string_view text = in;
        const String filtered = withoutPunctuation(text, CharTypes(types));
        // There is no size to check, so `out` must have room for the whole input and its
        // terminator. Filtering only removes characters, so that is enough, and `out` may be the
        // same buffer as `in`.
        std::memcpy(out, filtered.c_str(), filtered.size() + 1);
        return filtered.size() < text.size();
    });
}

KSBool PDWordFilterWord(PDWord word, char* out, int32_t size, int32_t* length) {
    return entry([&] {
        requireArgument(word && out && length);
        String filtered;
        appendFiltered(filtered, *word, size_t(std::max(size, 1) - 1));
        *length = copyToBuffer(filtered, out, size);
        // True also if the word was cut to fit `size` or lost a line-end hyphen.
        return filtered.size() < word->chars.size();
    });
}
