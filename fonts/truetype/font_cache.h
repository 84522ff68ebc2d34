#pragma once

#include "platform/gdi/fonts/font.h"
#include "support/memory/containers.h"

namespace vern::fonts {

// The sized fonts that were used last, with their glyphs, and for each device context that has a text server the one
// in which it last drew. A null context stands for bitmaps.
class WFFontCache {
public:
    static constexpr size_t kCapacity = 20;

    WFFontCache() { fonts_.reserve(kCapacity); }

    // The font to draw with on `dc`. It lasts until the cache is next changed.
    gdi::Font& select(void* dc, const gdi::Face& face, const gdi::FontSize& size);
    // Drops every size and style of the face's font.
    void forget(const gdi::Face& face);

    // A text server on `dc` begins, lets go of its font, or ends.
    void acquire(void* dc);
    void reset(void* dc);
    void release(void* dc);

private:
    using SharedFont = std::shared_ptr<gdi::Font>;

    struct WFTextDC {
        void* dc;
        int32_t serverCount;
        SharedFont selected;
    };

    WFTextDC* recordOf(void* dc);
    const SharedFont& findOrAdd(const gdi::Face& face, const gdi::FontSize& size);

    Vector<SharedFont> fonts_;  // the most recently used first
    Vector<WFTextDC> records_;
};

}  // namespace vern::fonts
