/*
 * Keeps glyph names in one string and finds them through a hash table that holds only glyph
 * indices. Growing the table therefore moves no text, but each name has to be entered again.
 */
#include "fontengine/glyph_names.h"

#include <bit>

namespace vern::fontengine {
namespace {

constexpr size_t kTypicalNameSize = 10;

// FNV-1a, which spreads names that differ in one digit.
uint32_t hashOf(std::string_view name) {
    uint32_t hash = 2166136261;
    for (uint8_t c : name) hash = (hash ^ c) * 16777619;
    // The slot comes from the low bits, so the high half is folded into them.
    return hash ^ hash >> 16;
}

}  // namespace

void T1NameHash::reserve(size_t count) {
    if (slots_.size() >= 2 * count) return;
    text_.reserve(count * kTypicalNameSize);
    starts_.reserve(count);
    slots_ = Vector<GlyphIndex>(std::bit_ceil(2 * count), kNoGlyph);
    for (size_t glyph = 0; glyph < size(); ++glyph) enter(GlyphIndex(glyph));
}

GlyphIndex T1NameHash::add(std::string_view name) {
    // Asking for twice the need keeps regrowth rare: the third name wants 6 slots, finds 4 and
    // gets 16.
    if (slots_.size() < 2 * (size() + 1)) reserve(2 * (size() + 1));
    const auto glyph = GlyphIndex(size());
    const auto start = uint32_t(text_.size());
    text_.append(name).push_back('\0');
    starts_.push_back(start);
    enter(glyph);
    return glyph;
}

GlyphIndex T1NameHash::find(std::string_view name, GlyphIndex fallback) const {
    // Before the first name there are no slots to probe.
    const GlyphIndex glyph = slots_.empty() ? kNoGlyph : slots_[slotOf(name)];
    return glyph != kNoGlyph ? glyph : fallback;
}

size_t T1NameHash::memoryUse() const { return text_.capacity() + heapBytes(starts_) + heapBytes(slots_); }

// The slot that holds the name, or the free one where it belongs.
size_t T1NameHash::slotOf(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    // The probing ends because at least half of the slots are free.
    size_t slot = hashOf(name) & mask;
    while (slots_[slot] != kNoGlyph && nameOf(slots_[slot]) != name) slot = (slot + 1) & mask;
    return slot;
}

void T1NameHash::enter(GlyphIndex glyph) {
    GlyphIndex& slot = slots_[slotOf(nameOf(glyph))];
    // A repeated name still leads to its first glyph; the later one is reached only by index.
    if (slot == kNoGlyph) slot = glyph;
}

}  // namespace vern::fontengine
