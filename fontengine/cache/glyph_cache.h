// The bitmaps of the glyphs drawn lately, within a budget of bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "fontengine/cache/bitmap.h"
#include "fontengine/cache/cache_table.h"
#include "fontengine/cache/font_record.h"
#include "support/geometry/geometry.h"

namespace vern::fontengine {

struct GlyphImage {
    T1GlyphBitmap bitmap;
    FixedPoint origin;  // where the pen stands, seen from the bitmap's top left corner
    FixedPoint advance;
};

// Keys match exactly, so that what a string looks like never depends on what was drawn before it.
struct StrikeKey {
    T1InstKey instance;
    Fixed a, b, c, d;

    bool operator==(const StrikeKey&) const = default;
};

// The glyphs of one instance under one matrix, by glyph index.
class Strike {
public:
    // The bitmap is valid until the cache is next given a glyph.
    std::optional<GlyphImage> find(GlyphIndex glyph) const {
        if (glyph >= slots_.size() || slots_[glyph] == kNoGlyph) return std::nullopt;
        const Entry& entry = entries_[slots_[glyph]];
        const Bytes bits = Bytes(bits_).subspan(entry.offset);
        return GlyphImage{{bits, glyphRowBytes(entry.width), entry.width, entry.height}, entry.origin, entry.advance};
    }

    void add(GlyphIndex glyph, const GlyphImage& image);
    size_t memoryUse() const;

private:
    struct Entry {
        FixedPoint origin, advance;
        uint32_t offset;
        uint16_t width, height;
    };

    Vector<uint16_t> slots_;  // each glyph's place among the entries
    Vector<Entry> entries_;
    Vector<uint8_t> bits_;
};

// Makes room by dropping whole strikes, the least recently used first.
class GlyphCache {
public:
    explicit GlyphCache(size_t budget) : budget_(budget) {}

    // Null when none of its glyphs is here. Valid until the next `put`.
    const Strike* find(const StrikeKey& key) { return strikes_.find(key); }

    // Keeps a copy of the glyph if the budget and the heap allow. Never raises.
    void put(const StrikeKey& key, GlyphIndex glyph, const GlyphImage& image);

    size_t memoryUse() const { return used_; }

private:
    struct KeyHash {
        size_t operator()(const StrikeKey& key) const noexcept {
            size_t hash = key.instance;
            for (Fixed value : {key.a, key.b, key.c, key.d}) hash = hash * 1103515245 + uint32_t(value);
            return hash;
        }
    };

    CacheTable<StrikeKey, Strike, KeyHash> strikes_;
    size_t budget_;
    size_t used_ = 0;
};

}  // namespace vern::fontengine
