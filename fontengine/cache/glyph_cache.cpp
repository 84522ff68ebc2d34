#include "fontengine/cache/glyph_cache.h"

namespace vern::fontengine {
namespace {

// A larger glyph would push out many that are more likely to be wanted again.
constexpr size_t kMaxGlyphBytes = 32736;

// The table's own record of a strike: its key twice, and the links.
constexpr size_t kTableOverhead = 2 * sizeof(StrikeKey) + 5 * sizeof(void*);

Bytes rowsOf(const T1GlyphBitmap& bitmap) { return bitmap.bits.first(size_t(bitmap.rowBytes) * bitmap.height); }

}  // namespace

void Strike::add(GlyphIndex glyph, const GlyphImage& image) {
    const T1GlyphBitmap& bitmap = image.bitmap;
    const Bytes rows = rowsOf(bitmap);
    const Entry entry{image.origin, image.advance, uint32_t(bits_.size()), uint16_t(bitmap.width),
                      uint16_t(bitmap.height)};
    if (glyph >= slots_.size()) slots_.resize(glyph + 1, kNoGlyph);
    bits_.insert(bits_.end(), rows.begin(), rows.end());
    entries_.push_back(entry);
    slots_[glyph] = uint16_t(entries_.size() - 1);
}

size_t Strike::memoryUse() const {
    return kTableOverhead + sizeof(Strike) + slots_.capacity() * sizeof(uint16_t) +
           entries_.capacity() * sizeof(Entry) + bits_.capacity();
}

void GlyphCache::put(const StrikeKey& key, GlyphIndex glyph, const GlyphImage& image) {
    if (rowsOf(image.bitmap).size() > kMaxGlyphBytes || image.bitmap.width > UINT16_MAX) return;

    const KSErrorCode error = caught([&] {
        Strike* strike = strikes_.find(key);
        const size_t before = strike ? strike->memoryUse() : 0;
        if (!strike) strike = &strikes_.add(key, Strike());
        strike->add(glyph, image);
        used_ += strike->memoryUse() - before;
    });
    if (error != 0) {
        // The heap has run dry, and everything here can be made again.
        strikes_ = {};
        used_ = 0;
    }
    strikes_.purge([&] { return used_ > budget_; },
                   [&](const Strike& strike) {
                       used_ -= strike.memoryUse();
                       return true;
                   });
}

}  // namespace vern::fontengine
