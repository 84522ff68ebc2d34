/*
 * Gives equal styles one index: a lookup tries the latest style, then the hash map, and appends
 * only if both fail, so indexes already given stay valid.
 */
#include "text/styles.h"

#include <algorithm>

namespace vern::text {

bool PDStyleInfo::operator==(const PDStyleInfo& other) const {
    return size == other.size && fontIndex == other.fontIndex && color.space == other.color.space &&
           std::ranges::equal(color.value, other.color.value);
}

// The color space is left out of the hash; styles that differ only there collide, but equality
// still tells them apart.
size_t StyleTable::Hasher::operator()(const PDStyleInfo& style) const {
    constexpr size_t kMultiplier = 1000003;
    size_t hash = style.fontIndex * kMultiplier + uint32_t(style.size);
    for (const Fixed component : style.color.value) hash = hash * kMultiplier + uint32_t(component);
    return hash;
}

uint16_t StyleTable::PDWordFinderFindStyle(const PDStyleInfo& style) {
    if (latest_ < styles_.size() && styles_[latest_] == style) return latest_;
    if (const auto found = indexes_.find(style); found != indexes_.end()) return latest_ = found->second;
    if (styles_.size() == kMaxStyles) return 0;

    styles_.push_back(style);
    latest_ = uint16_t(styles_.size() - 1);
    indexes_.emplace(style, latest_);
    return latest_;
}

}  // namespace vern::text
