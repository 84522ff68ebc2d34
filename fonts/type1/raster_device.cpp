#include "fonts/type1/raster_device.h"

#include <algorithm>
#include <array>

#include "fontengine/handler/client.h"
#include "platform/gdi/surface.h"

namespace vern::fonts {
namespace {

using namespace fontengine;

// Enough for every glyph of a book at 300 dots an inch, drawn smooth.
constexpr size_t kGlyphBudget = size_t{1} << 20;
constexpr size_t kRasterSizeLimit = 12288;

// The glyphs of a band are merged here and painted in one pass over the rows of the surface.
struct Band {
    std::array<uint8_t, 16384> buffer;
    T1Box box;
    T1BitmapDesc bitmap;  // without bits when the band does not fit in the buffer
    bool drawn;
} gBand;

// Paints the ink of `bitmap`, whose first pixel is at (x, y), within `area`.
void WFRasterBlt(void* dc, const T1GlyphBitmap& bitmap, int32_t x, int32_t y, const T1Box& area) {
    const gdi::Pixmap mask{const_cast<uint8_t*>(bitmap.bits.data()),
                           bitmap.rowBytes,
                           {x, y, x + bitmap.width, y + bitmap.height},
                           gdi::PixelFormat::SetIsInk};
    static_cast<HDC>(dc)->target.paintMask(mask, gdi::kBlack, {area.xMin, area.yMin, area.xMax, area.yMax});
}

void WFRasterBeginBand(const FSShowRequest&, const T1Box& box) {
    const int32_t width = box.xMax - box.xMin, height = box.yMax - box.yMin, rowBytes = glyphRowBytes(width);
    const size_t size = size_t(rowBytes) * height;
    const MutableBytes bits = MutableBytes(gBand.buffer).first(size <= gBand.buffer.size() ? size : 0);
    std::fill(bits.begin(), bits.end(), 0);
    gBand.box = box;
    gBand.bitmap = {bits, rowBytes, width, height};
    gBand.drawn = false;
}

void WFRasterPutGlyph(void* dc, const T1GlyphBitmap& glyph, int32_t x, int32_t y, const T1Box& area) {
    if (gBand.bitmap.bits.empty()) return WFRasterBlt(dc, glyph, x, y, area);
    // The band lies within the clip, so its edges cut the glyph just as `area` does.
    BitmapOrRect(glyph, gBand.bitmap, x - gBand.box.xMin, y - gBand.box.yMin);
    gBand.drawn = true;
}

void WFRasterEndBand(void* dc) {
    const auto& [bits, rowBytes, width, height] = gBand.bitmap;
    if (gBand.drawn) WFRasterBlt(dc, {bits, rowBytes, width, height}, gBand.box.xMin, gBand.box.yMin, gBand.box);
}

// Coloured or clipped text comes back as a request for a bitmap, which the graphics library then paints.
T1FilterAnswer WFRasterGlyphFilter(const FSShowRequest& request) {
    if (!request.targetIsDC) return T1FilterAnswer::Draw;
    if (request.clip || !request.target) return T1FilterAnswer::Refuse;
    return request.noColor ? T1FilterAnswer::Draw : T1FilterAnswer::Decline;
}

constexpr T1DeviceProcs kDevice = {WFRasterBeginBand, WFRasterPutGlyph, WFRasterEndBand};

}  // namespace

bool WFRegisterRasterDevice() {
    return T1SetRenderProcs({&kDevice, WFRasterGlyphFilter, kGlyphBudget, kRasterSizeLimit});
}

}  // namespace vern::fonts
