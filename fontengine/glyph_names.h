// The names of a font's glyphs, by index and by name.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/memory/containers.h"

namespace vern::fontengine {

using GlyphIndex = uint16_t;

inline constexpr GlyphIndex kNoGlyph = 0xFFFF;
inline constexpr char kNotdefName[] = ".notdef";

class T1NameHash {
public:
    // Makes room for `count` names; more may still be added.
    void reserve(size_t count);

    // Names the next glyph; at most kNoGlyph glyphs can be named.
    GlyphIndex add(std::string_view name);

    // The first glyph of that name, else `fallback`.
    GlyphIndex find(std::string_view name, GlyphIndex fallback = kNoGlyph) const;

    // Null beyond the last glyph. The text stays where it is until the next `add`.
    const char* nameOf(GlyphIndex glyph) const { return glyph < size() ? text_.data() + starts_[glyph] : nullptr; }

    size_t size() const { return starts_.size(); }
    size_t memoryUse() const;

private:
    size_t slotOf(std::string_view name) const;
    void enter(GlyphIndex glyph);

    String text_;               // the names one after the other, each with its terminator
    Vector<uint32_t> starts_;   // by glyph
    Vector<GlyphIndex> slots_;  // open addressing: a power of two, at most half full
};

}  // namespace vern::fontengine
