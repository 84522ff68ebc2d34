/*
 * Implements the exported queries on words and styles. Word queries pass through `reading`, which
 * rejects a null word inside `entry` and hands the record to a lambda; those for one box or quad
 * go on to `store`, which checks the index. A style refers to its finder, whose table holds the
 * size, color and font index. The first style of a word is built on demand in the finder, so a
 * later style query on that finder overwrites it.
 */
#include "text/word.h"

#include <algorithm>

#include "document/document.h"
#include "fonts/font_table.h"
#include "text/finder.h"

using namespace vern;
using namespace vern::text;

namespace {

// The body of an export that reads a word.
template <class Read>
auto reading(PDWord word, Read read) {
    return entry([&] {
        requireArgument(word);
        return read(*word);
    });
}

std::span<const WordChar> firstChars(const PDWordRec& word, int32_t count) {
    // A negative count is raised to 0 before the conversion to size_t, which would otherwise turn
    // it into a huge one.
    return word.chars.first(std::min(word.chars.size(), size_t(std::max(count, 0))));
}

// Stores what `get` answers for `index`, if that is below `count`.
template <class Shape, class Get>
KSBool store(Shape* shape, int32_t index, size_t count, Get get) {
    requireArgument(shape);
    // An index out of range is an ordinary answer of false and leaves `shape` untouched, whereas a
    // null `shape` is an error even then.
    if (index < 0 || size_t(index) >= count) return false;
    *shape = get();
    return true;
}

const PDStyleInfo& infoOf(PDStyle style) {
    requireArgument(style);
    return style->owner->styles[style->index];
}

}  // namespace

// ---- Characters

uint8_t PDWordGetLength(PDWord word) {
    return reading(word, [](const PDWordRec& self) { return uint8_t(self.chars.size()); });
}

void PDWordGetString(PDWord word, char* buffer, int32_t size) {
    reading(word, [&](const PDWordRec& self) {
        requireArgument(buffer);
        const char* end = std::ranges::transform(firstChars(self, size), buffer, &WordChar::code).out;
        // The terminator is written only if there is room: a word of three characters fills a
        // buffer of 3 without one, and gets one in a buffer of 4.
        if (end - buffer < size) buffer[end - buffer] = '\0';
    });
}

void PDWordGetCharacterTypes(PDWord word, PDCharType* types, int32_t count) {
    reading(word, [&](const PDWordRec& self) {
        requireArgument(types);
        std::ranges::transform(firstChars(self, count), types, &WordChar::type);
    });
}

PDWordAttr PDWordGetAttr(PDWord word) {
    return reading(word, [](const PDWordRec& self) { return self.attributes; });
}

KSBool PDWordIsLastWordOnLine(PDWord word) { return (PDWordGetAttr(word) & kPDWordLastOnLine) != 0; }
KSBool PDWordIsRotated(PDWord word) { return (PDWordGetAttr(word) & kPDWordRotated) != 0; }

uint16_t PDWordGetCharOffset(PDWord word) {
    return reading(word, [](const PDWordRec& self) { return self.charOffset; });
}

int8_t PDWordGetCharDelta(PDWord word) {
    return reading(word, [](const PDWordRec& self) { return self.charDelta; });
}

// ---- Geometry

int32_t PDWordGetNumBBox(PDWord word) {
    return reading(word, [](const PDWordRec& self) { return int32_t(self.boxCount()); });
}

KSBool PDWordGetNthBBox(PDWord word, int32_t index, FixedRect* box) {
    return reading(word, [&](const PDWordRec& self) {
        // A rotated word has a box count of 0, so even index 0 answers false.
        return store(box, index, self.boxCount(), [&] { return self.boxAt(index); });
    });
}

KSBool PDWordNormalizeNthBBox(PDWord word, int32_t index, FixedRect* box) {
    return reading(word, [&](const PDWordRec& self) {
        // Counts the boxes directly rather than through boxCount, so that a rotated word still
        // yields its hull at index 0.
        return store(box, index, 1 + self.moreBoxes.size(), [&] { return self.normalizedBox(index); });
    });
}

int32_t PDWordGetNumQuads(PDWord word) {
    return reading(word, [](const PDWordRec& self) { return int32_t(self.quadCount()); });
}

KSBool PDWordGetNthQuad(PDWord word, int32_t index, FixedQuad* quad) {
    return reading(word, [&](const PDWordRec& self) {
        return store(quad, index, self.quadCount(), [&] { return self.quadAt(index); });
    });
}

// ---- Styles

int32_t PDWordGetStyleTransition(PDWord word, int16_t* starts, int32_t capacity) {
    return reading(word, [&](const PDWordRec& self) {
        requireArgument(starts);
        // The head of the chain is rebuilt here, with a first character of 0, because the word
        // keeps only its later styles linked. No finder is needed for that.
        const PDStyleRec first{.next = self.laterStyles};
        int32_t count = 0;
        for (const PDStyleRec* style = &first; style && count < capacity; style = style->next) {
            starts[count++] = style->firstChar;
        }
        // This is the number stored, not the number of styles: three styles and a capacity of 2
        // give 2. A capacity of 0 or less gives 0.
        return count;
    });
}

// Index 0 stops the search at the first style, from which the rest of the chain can be followed.
PDStyle PDWordGetStyles(PDWordFinder finder, PDWord word) { return PDWordGetNthCharStyle(finder, word, 0); }

PDStyle PDWordGetNthCharStyle(PDWordFinder finder, PDWord word, int32_t index) {
    return reading(word, [&](const PDWordRec& self) {
        requireArgument(finder && index >= 0);
        // The result may point into the finder, so it has to be used before the next call for the
        // same finder, even one about another word.
        finder->lentStyle = finder->stylesOf(self);
        PDStyle style = &finder->lentStyle;
        while (style && style->firstChar < index) style = style->next;
        return style;
    });
}

PDFont PDStyleGetFont(PDStyle style) {
    return entry([&] {
        // infoOf comes first because it rejects a null style, which the next line dereferences.
        const uint16_t index = infoOf(style).fontIndex;
        return &fonts::fontTable(&style->owner->document())[index];
    });
}

Fixed PDStyleGetFontSize(PDStyle style) {
    return entry([&] { return infoOf(style).size; });
}

void PDStyleGetColor(PDStyle style, PDColorValue* color) {
    entry([&] {
        requireArgument(color);
        *color = infoOf(style).color;
    });
}
