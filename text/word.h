// The records behind a PDWord and a PDStyle. All that they point to lives in their WordList.
#pragma once

#include <span>

#include <vern/text/word.h>

#include "support/geometry/geometry.h"

namespace vern::text {

inline constexpr size_t kMaxWordLength = 255;

struct WordChar {
    bool is(PDCharType any) const { return (type & any) != 0; }

    PDCharType type;
    uint8_t code;  // in the output encoding, unless it is unclassified
};

}  // namespace vern::text

// A stretch of a word in one style. It lasts until the next one begins.
struct PDStyleRec {
    PDStyleRec* next = nullptr;
    PDWordFinder owner = nullptr;
    uint16_t index = 0;  // in the owner's StyleTable
    int16_t firstChar = 0;
};

struct PDWordRec {
    bool has(PDWordAttr any) const { return (attributes & any) != 0; }
    bool isRotated() const { return has(kPDWordRotated); }
    bool isVertical() const { return has(kPDWordVertical); }
    bool covers(int32_t offset) const { return offset >= charOffset && size_t(offset - charOffset) < chars.size(); }

    size_t boxCount() const { return isRotated() ? 0 : 1 + moreBoxes.size(); }
    const FixedRect& boxAt(size_t index) const { return index == 0 ? box : moreBoxes[index - 1]; }
    size_t quadCount() const { return isRotated() ? quads.size() : boxCount(); }
    FixedQuad quadAt(size_t index) const { return isRotated() ? quads[index] : vern::corners(boxAt(index)); }

    // A box as it would lie if the word were not vertical.
    FixedRect normalizedBox(size_t index = 0) const {
        const FixedRect& r = boxAt(index);
        if (!isVertical()) return r;
        return r.right <= r.left ? FixedRect{r.bottom, r.right, r.top, r.left}
                                 : FixedRect{r.top, r.right, r.bottom, r.left};
    }

    FixedRect box{};                              // on its first line; for a rotated word, the hull of its quads
    std::span<const vern::text::WordChar> chars;  // never none
    std::span<const FixedRect> moreBoxes;         // on the lines onto which it is hyphenated
    std::span<const FixedQuad> quads;             // only if it is rotated
    PDStyleRec* laterStyles = nullptr;
    uint16_t firstStyle = 0;
    uint16_t charOffset = 0;
    uint16_t listIndex = 0;
    uint16_t sortedIndex = 0;  // once WordList::sorted has been called
    PDWordAttr attributes = 0;
    int8_t charDelta = 0;
};
