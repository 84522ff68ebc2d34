/*
 * Turns a page's words into lines of UTF-8 text. plainText feeds each word, together with its
 * successor, to a PageText, which gathers host-encoded characters in one line and converts that
 * line when it ends. A line ends where the finder's flags or the geometry of the two words say so,
 * or inside a word hyphenated across lines. The last word has no successor, which flushes the
 * final line before the text is taken.
 */
#include "host/plain_text.h"

#include <algorithm>
#include <cmath>

#include "host/document.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

struct Vector {
    double x, y;
};

// Widened before subtracting, so that distant coordinates cannot overflow.
Vector between(FixedPoint from, FixedPoint to) { return {double(to.h) - from.h, double(to.v) - from.v}; }

// Whether the middle of either word lies within the height of the other, measured square to the first one's baseline.
bool onOneLine(PDWord word, PDWord next) {
    FixedQuad a, b;
    PDWordGetNthQuad(word, PDWordGetNumQuads(word) - 1, &a);
    PDWordGetNthQuad(next, 0, &b);
    const PDWordAttr shape = PDWordGetAttr(word) & (kPDWordRotated | kPDWordVertical);
    const Vector along = shape & kPDWordRotated ? between(a.bl, a.br) : shape ? Vector{0, 1} : Vector{1, 0};

    // A cross product with the baseline's direction: for level text it is simply v. It grows with
    // the length of `along`, but so do both sides of the comparison, so nothing needs normalizing.
    const auto heightOf = [&](FixedPoint point) { return along.x * point.v - along.y * point.h; };
    const double aTop = heightOf(a.tl), aBottom = heightOf(a.br), bTop = heightOf(b.tl), bBottom = heightOf(b.br);
    // The left side is twice the distance between the middles. Heights 100 to 112 and 108 to 114
    // give 10 <= 12, one line; 100 to 112 and 86 to 98 give 28 > 12, two.
    return std::abs(aTop + aBottom - bTop - bBottom) <= std::max(std::abs(aTop - aBottom), std::abs(bTop - bBottom));
}

class PageText {
public:
    void add(PDWord word, PDWord next) {
        const PDWordAttr attributes = PDWordGetAttr(word);
        const bool isHyphenated = addCharacters(word, attributes);
        // The finder takes every rotated string for a line, and a hyphenated word for the last of its first line.
        const bool saysLast = (attributes & kPDWordLastOnLine) && !(attributes & kPDWordRotated) && !isHyphenated;
        if (!next || saysLast || !onOneLine(word, next)) {
            endLine();
        } else if ((attributes & kPDWordFollowedBySpace) || !(attributes & kPDWordEndsAtBreak)) {
            line_ += ' ';
        }
    }

    std::string take() { return std::move(text_); }

private:
    static constexpr int32_t kLongestWord = 255;

    // Answers whether the word goes on over the end of a line.
    bool addCharacters(PDWord word, PDWordAttr attributes) {
        char codes[kLongestWord];
        const size_t length = PDWordGetLength(word);
        PDWordGetString(word, codes, kLongestWord);

        size_t start = 0;
        if (attributes & kPDWordHasLineEndHyphen) {
            PDCharType types[kLongestWord];
            PDWordGetCharacterTypes(word, types, kLongestWord);
            // With "exam-ple" and the hyphen at index 4, "exam-" ends a line at end = 5 and "ple"
            // starts the next. A hyphen that is the word's last character breaks nothing here.
            for (size_t end = 1; end < length; ++end) {
                if (!(types[end - 1] & kPDCharLineEndHyphen)) continue;
                line_.append(codes + start, end - start);
                endLine();
                start = end;
            }
        }
        line_.append(codes + start, length - start);
        return start != 0;
    }

    void endLine() {
        text_.append(fromHostText(line_)) += '\n';
        line_.clear();
    }

    std::string text_, line_;
};

}  // namespace

std::string plainText(PDDoc doc, int32_t pageIndex) {
    const PDWordFinder finder = PDDocGetWordFinder(doc, kPDWordFinderLatestVersion);
    PDWord first = nullptr, *words = nullptr;
    int32_t count = 0;
    PDWordFinderAcquireWordList(finder, pageIndex, &first, nullptr, &words, &count);
    // The words belong to the acquired list, so it is held until all of them have been added.
    const Held<PDWordFinderRec, PDWordFinderReleaseWordList> held(finder);

    PageText text;
    for (int32_t index = 0; index < count; ++index)
        text.add(words[index], index + 1 < count ? words[index + 1] : nullptr);
    return text.take();
}

}  // namespace vern::host
