/*
 * Hands out sized fonts from a list ordered by last use, and remembers for each registered context
 * the font it has selected. A request tries the context's own font first, then the list, and
 * creates a font only when both fail. Ownership is shared, so a font pushed out of the list lives
 * on while a context holds it.
 */
#include "fonts/truetype/font_cache.h"

#include <algorithm>

namespace vern::fonts {
namespace {

bool matches(const gdi::Font& font, const gdi::Face& face, const gdi::FontSize& size) {
    return font.size() == size && font.face().looksLike(face);
}

}  // namespace

WFFontCache::WFTextDC* WFFontCache::recordOf(void* dc) {
    const auto found = std::find_if(records_.begin(), records_.end(), [&](const auto& each) { return each.dc == dc; });
    return found == records_.end() ? nullptr : &*found;
}

const WFFontCache::SharedFont& WFFontCache::findOrAdd(const gdi::Face& face, const gdi::FontSize& size) {
    auto place =
        std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& font) { return matches(*font, face, size); });
    if (place == fonts_.end()) {
        // Created before anything is dropped, so a failure here leaves the list as it was.
        SharedFont made = gdi::Font::create(face, size);
        if (fonts_.size() == kCapacity) {
            // The oldest that no context has selected, if there is one.
            const auto idle =
                std::find_if(fonts_.rbegin(), fonts_.rend(), [](const auto& font) { return font.use_count() == 1; });
            // base() of a reverse iterator points one past its element, so std::prev leads back to
            // it: for index 17 base() is 18. If every font is selected, the last in the list goes,
            // and its context keeps it alive.
            fonts_.erase(std::prev(idle == fonts_.rend() ? fonts_.end() : idle.base()));
        }
        place = fonts_.insert(fonts_.end(), std::move(made));
    }
    // Moves the font to the front and keeps the order of the rest: with C used, A B C D becomes C
    // A B D.
    std::rotate(fonts_.begin(), place, std::next(place));
    return fonts_.front();
}

gdi::Font& WFFontCache::select(void* dc, const gdi::Face& face, const gdi::FontSize& size) {
    WFTextDC* record = recordOf(dc);
    if (!record) return *findOrAdd(face, size);
    // A context that keeps its font skips the list, so the font does not move to the front there.
    if (!record->selected || !matches(*record->selected, face, size)) record->selected = findOrAdd(face, size);
    return *record->selected;
}

void WFFontCache::forget(const gdi::Face& face) {
    // The null test is for contexts that have selected nothing yet or were reset.
    const auto isOfFace = [&](const SharedFont& font) { return font && font->face().sharesFontWith(face); };
    std::erase_if(fonts_, isOfFace);
    // The records are searched as well, since a context may hold a font that has already left the
    // list.
    for (WFTextDC& record : records_) {
        if (isOfFace(record.selected)) record.selected.reset();
    }
}

void WFFontCache::acquire(void* dc) {
    if (WFTextDC* record = recordOf(dc))
        ++record->serverCount;
    else
        records_.push_back({dc, 1});
}

void WFFontCache::reset(void* dc) {
    if (WFTextDC* record = recordOf(dc)) record->selected.reset();
}

void WFFontCache::release(void* dc) {
    if (WFTextDC* record = recordOf(dc)) --record->serverCount;
    // Removing the record also lets go of its font. A context without a record changes nothing.
    std::erase_if(records_, [](const WFTextDC& record) { return record.serverCount == 0; });
}

}  // namespace vern::fonts
