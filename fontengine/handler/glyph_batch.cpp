/*
 * Gathers the glyphs of a device request and hands them over in bands, each between one beginBand
 * and one endBand call. A band is the box around the waiting glyphs, cut to what can show. It goes
 * out when the array is full or the caller flushes, so a caller must flush after its last glyph or
 * lose those still waiting.
 */
#include "fontengine/handler/glyph_batch.h"

#include <algorithm>
#include <utility>

namespace vern::fontengine {
namespace {

constexpr T1Box kDeviceSpace{INT16_MIN, INT16_MAX, INT16_MIN, INT16_MAX};

T1BitmapDesc describe(const fonts::FSBitmapTarget& target) {
    const Rect16& bounds = target.bounds;
    const int32_t rowBytes = std::max(target.rowBytes, 0), height = std::max(bounds.yMax - bounds.yMin, 0);
    // No wider than the rows can hold: with 4 bytes a row, bounds 40 across give 32.
    const auto width = int32_t(std::min<int64_t>(bounds.right - bounds.left, int64_t{rowBytes} * 8));
    return {{target.bits, size_t(rowBytes) * height}, rowBytes, width, height};
}

T1Box united(const T1Box& a, const T1Box& b) {
    return {std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax), std::min(a.yMin, b.yMin), std::max(a.yMax, b.yMax)};
}

}  // namespace

GlyphBatch::GlyphBatch(const fonts::FSShowRequest& request, const T1DeviceProcs* device)
    : request_(request), device_(device), visible_(kDeviceSpace) {
    if (!device) {
        bitmap_ = describe(*static_cast<const fonts::FSBitmapTarget*>(request.target));
        visible_ = {0, bitmap_.width, 0, bitmap_.height};
    } else if (const Rect16* swapped = request.clip) {
        // The clip's yMax is taken as the upper edge: yMax 10 and yMin 50 show rows 10 to 49.
        visible_ = {swapped->left, swapped->right, swapped->yMax, swapped->yMin};
    }
}

void GlyphBatch::queue(const T1GlyphBitmap& glyph, int32_t x, int32_t y) {
    if (glyph.width == 0) return;
    placements_[count_++] = {glyph.bits.data(), glyph.rowBytes, {x, x + glyph.width, y, y + glyph.height}};
    if (count_ == kCapacity) flush();
}

void GlyphBatch::flush() {
    if (count_ == 0) return;
    // The count goes back to 0 first, so the batch can be filled again even when nothing in it
    // shows.
    const std::span placements(placements_.data(), std::exchange(count_, 0));
    T1Box band = placements.front().box;
    for (const Placement& placement : placements) band = united(band, placement.box);
    band = intersected(band, visible_);
    if (band.isEmpty()) return;

    device_->beginBand(request_, band);
    for (const auto& [bits, rowBytes, box] : placements) {
        const T1Box area = intersected(box, visible_);
        if (area.isEmpty()) continue;
        const int32_t width = box.xMax - box.xMin, height = box.yMax - box.yMin;
        const T1GlyphBitmap glyph{{bits, size_t(rowBytes) * height}, rowBytes, width, height};
        // The glyph is passed whole, with its own corner; `area` alone carries the clipping.
        device_->putGlyph(request_.target, glyph, box.xMin, box.yMin, area);
    }
    device_->endBand(request_.target);
}

}  // namespace vern::fontengine
