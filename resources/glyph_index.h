#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "resources/glyph_lists.h"
#include "resources/numbered_glyphs.h"

namespace vern::resources {

// Stands in a code table where a character has no equivalent.
inline constexpr uint16_t kNoCode = 0xFFFF;

// Finds a glyph's code in a list by its name: an open-addressed hash table, built by the compiler.
class GlyphIndex {
public:
    constexpr explicit GlyphIndex(const GlyphList& list) : list_(list) {
        slots_.fill(kNoCode);
        for (uint16_t code = 0; code < list.size(); ++code) {
            if (!list[code]) continue;
            uint16_t& slot = slots_[slotOf(list[code])];
            slot = std::min(slot, code);
        }
    }

    // The lowest code of that name, or of the listed name of the character that a numbered name spells, or `kNoCode`.
    constexpr uint16_t codeOf(std::string_view name) const {
        const uint16_t code = slots_[slotOf(name)];
        if (code != kNoCode) return code;
        const std::string_view plain = plainGlyphName(name);
        return plain == name ? kNoCode : slots_[slotOf(plain)];
    }

private:
    static constexpr size_t kSlots = 1024;

    constexpr size_t slotOf(std::string_view name) const {
        size_t slot = 0;
        for (char c : name) slot = (slot * 37 + static_cast<uint8_t>(c)) % kSlots;
        while (slots_[slot] != kNoCode && name != list_[slots_[slot]]) slot = (slot + 1) % kSlots;
        return slot;
    }

    const GlyphList& list_;
    std::array<uint16_t, kSlots> slots_{};
};

}  // namespace vern::resources
