// Text on a port. The caller renders the glyphs; the port lends the bitmap and composites it.
#include <cstring>
#include <utility>

#include "platform/gdi/ink_runs.h"
#include "platform/graphics/port.h"

namespace vern::graphics {
namespace {

// How far a smooth string's box may overhang the clip.
constexpr int kSpareColumns = 7, kSpareRows = 2;

// Renderers merge whole words, and may touch the one after a row's last.
constexpr size_t kBitmapSlack = 16;

// A string that is found to reach beyond its box is rendered once more, in the box that holds it.
constexpr int kRenderings = 2;

// The port's bitmap memory, taken away while a renderer runs in case that comes back to show more text.
class BorrowedBitmap {
public:
    explicit BorrowedBitmap(GFPort port) : port_(port), bytes_(std::move(port->textBitmap)) {}
    ~BorrowedBitmap() { port_->textBitmap = std::move(bytes_); }
    BorrowedBitmap(const BorrowedBitmap&) = delete;
    BorrowedBitmap& operator=(const BorrowedBitmap&) = delete;

    // Null without memory.
    uint8_t* zeroed(size_t size) {
        size += kBitmapSlack;
        if (bytes_.size() < size && !port_->attempt([&] { bytes_.resize(size); })) return nullptr;
        return static_cast<uint8_t*>(std::memset(bytes_.data(), 0, size));
    }

private:
    GFPort port_;
    std::vector<uint8_t> bytes_;
};

// A rendered string: a byte of coverage a pixel when smooth, else a bit.
struct TextBitmap {
    Pixmap pixels;
    bool smooth = false;

    const uint8_t* coverageAt(int x, int y) const { return pixels.row(y) + (x - pixels.bounds.left); }
};

uint32_t flagsFor(GFPort port, GFTextMode mode) {
    uint32_t flags = 0;
    if (mode == GFTextMode::Paint && !port->target().isMono()) flags |= kGFTextMaySmooth;
    if (port->state.clip.isBox()) flags |= kGFTextClipIsBox;
    if (port->state.color == gdi::kBlack) flags |= kGFTextIsBlack;
    return flags;
}

bool isAllowed(const Box& box, const Box& clipBox) {
    return !box.empty() &&
           (box & Box{clipBox.left, clipBox.top, clipBox.right + kSpareColumns, clipBox.bottom + kSpareRows}) == box;
}

void paintText(GFPort port, const TextBitmap& text) {
    const Canvas canvas = port->beginMark();
    if (!text.smooth) return canvas.paintMask(text.pixels);
    const Box area = text.pixels.bounds & canvas.box();
    for (int y = area.top; y < area.bottom; ++y)
        canvas.paintCoverage(y, area.left, area.right, text.coverageAt(area.left, y));
}

void clipToText(GFPort port, const TextBitmap& text) {
    const Box area = text.pixels.bounds & port->visibleBox();
    const auto produce = [&](auto&& add) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (text.smooth)
                for (int x = area.left; x < area.right; ++x) add(y, x, x + 1, *text.coverageAt(x, y));
            else
                gdi::forEachInkRun(text.pixels, y, area.left, area.right,
                                   [&](int from, int to) { add(y, from, to, kOpaque); });
        }
    };
    port->attemptClip([&] { port->state.clip.intersectShape(produce); });
}

}  // namespace

void GFShowText(GFPort port, const GFTextRenderProcs& renderer, void* client, GFTextMode mode) {
    const Box visible = port->beginMark().box();
    const Rect16 clipBox = toRect16(visible);
    const FixedMatrix matrix = toFixedMatrix(port->state.matrix);
    const uint32_t flags = flagsFor(port, mode);
    if (visible.empty() || renderer.show(client, flags, port, clipBox, matrix)) return;

    // A string that yields no bitmap has no ink, and as a clip lets nothing through.
    TextBitmap text;
    BorrowedBitmap memory(port);
    Rect16 rect{}, rendered{};
    for (int attempt = 0; attempt < kRenderings; ++attempt) {
        bool smooth = false;
        if (!renderer.bounds(client, flags, matrix, clipBox, rect, smooth) || !isAllowed(toBox(rect), visible)) break;
        // The string turned out to reach no further than the box already rendered.
        if (attempt > 0 && toBox(rect) == toBox(rendered) && smooth == text.smooth) break;
        const Box box = toBox(rect);
        const int rowBytes = smooth ? (box.width() + 7) / 8 * 8 : (box.width() + 31) / 32 * 4;
        uint8_t* bits = memory.zeroed(static_cast<size_t>(rowBytes) * box.height());
        if (!bits) break;
        text = {{bits, rowBytes, box, gdi::PixelFormat::SetIsInk}, smooth};
        rendered = rect;
        if (renderer.bitmap(client, matrix, smooth, bits, rect, rowBytes)) break;
    }
    if (mode == GFTextMode::Clip)
        clipToText(port, text);
    else
        paintText(port, text);
}

}  // namespace vern::graphics
