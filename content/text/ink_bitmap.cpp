#include "content/text/ink_bitmap.h"

#include <algorithm>
#include <array>

#include "content/draw_device.h"
#include "content/text/layout.h"

namespace vern::content {
namespace {

using namespace graphics;

constexpr int32_t kLeastStretchedSize = 6, kMostStretchedSize = 128;
constexpr size_t kPictureBytes = 12000;
constexpr Fixed kSetIsInk[] = {kFixedOne, 0};
// The first drawing shows how far the glyphs reach; the second has room for all of it.
constexpr int kDrawingsToHoldTheInk = 2;

bool askServer(FSTextServer server, const PDTextGlyphRun& run, const FixedMatrix& matrix, const InkBitmap& target) {
    return callHost(server->showToBitmap, server, target.bits, &target.box, target.rowBytes, run.serverId, run.font,
                    run.codes.data(), int32_t(run.codes.size()), &matrix, &run.font->box, run.charSpacing,
                    run.wordSpacing, run.isArray, run.advances);
}

GFBitmapDesc describe(const InkBitmap& bitmap) {
    return {bitmap.box, bitmap.bits, bitmap.rowBytes, kGFGray, 1, kSetIsInk, 0, nullptr};
}

// Without its blank margins, to the byte. A font's box is far larger than most of its glyphs, and turning is slow.
InkBitmap cropped(const InkBitmap& bitmap) {
    Rect16 ink = kNowhere;  // in bytes and rows
    for (int16_t row = 0; row < bitmap.box.yMax - bitmap.box.yMin; ++row) {
        for (int16_t byte = 0; byte < bitmap.rowBytes; ++byte) {
            if (bitmap.bits[row * bitmap.rowBytes + byte] != 0)
                ink = united(ink, {byte, row, int16_t(byte + 1), int16_t(row + 1)});
        }
    }
    if (isEmpty(ink)) return {};
    const auto column = [&](int byte) { return saturate<int16_t>(bitmap.box.left + byte * 8); };
    const auto row = [&](int index) { return int16_t(bitmap.box.yMin + index); };
    return {bitmap.bits + ink.yMin * bitmap.rowBytes + ink.left,
            {column(ink.left), row(ink.yMin), column(ink.right), row(ink.yMax)},
            bitmap.rowBytes};
}

// Whether the matrix is a uniform scale, perhaps with quarter turns.
bool isUpright(const FixedMatrix& m) {
    return (m.a | m.d) == 0 ? m.b == m.c && m.b != 0 : (m.b | m.c) == 0 && m.a == -int64_t(m.d);
}

// The pixels to an em at which to render upright.
int32_t uprightSize(const PDFontRec& font, const FixedMatrix& matrix) {
    if (isUpright(matrix)) return std::max(fixedRound(fixedAbs(matrix.a | matrix.b)), 1);
    const int32_t size = fixedRound(lengthOf(sizeVector(matrix, heightOf(font))));
    return std::clamp(size, kLeastStretchedSize, kMostStretchedSize);
}

// Draws into a bitmap by way of an upright picture of bounded size.
class UprightRenderer {
public:
    UprightRenderer(FSTextServer server, const InkBitmap& target) : server_(server), target_(describe(target)) {
        if (GFInitMemDevice(&device_, "ZARVO_LowResMemDevice", &target_)) port_ = GFNewPort(&kEngineMemory, &device_);
    }
    ~UprightRenderer() {
        GFDisposePort(port_);
        GFFinishDevice(&device_);
    }
    UprightRenderer(const UprightRenderer&) = delete;

    // The whole run at once if it fits; else glyph by glyph, and if need be at a coarser size.
    void draw(PDTextGlyphRun run, const FixedMatrix& matrix) {
        const int32_t size = uprightSize(*run.font, matrix);
        run.matrix = matrix;
        if (!port_ || tryToDraw(run, size)) return;
        for (size_t index = 0; index < run.codes.size(); ++index) {
            const PDTextGlyphRun glyph = run.part(index, index + 1);
            for (int32_t coarser = size; coarser > 0 && !tryToDraw(glyph, coarser);) coarser /= 2;
        }
    }

private:
    // False if the picture would be too large.
    bool tryToDraw(const PDTextGlyphRun& run, int32_t size) {
        const FixedMatrix upright{intToFixed(size), 0, 0, intToFixed(-size), 0, 0};
        InkBitmap picture{};
        // Glyphs that reach beyond what the font was known to ink are drawn again in a picture that holds them.
        for (int drawing = 0; drawing < kDrawingsToHoldTheInk; ++drawing) {
            const Rect16 box = enclosingRect16(saturatedBox(upright, run.box()));
            const int32_t rowBytes = roundUp(box.right - box.left, 32) / 8;
            const size_t bytes = size_t(rowBytes) * size_t(box.yMax - box.yMin);
            if (isEmpty(box)) return true;
            if (bytes > picture_.size()) return false;

            std::fill_n(picture_.begin(), bytes, 0);
            picture = {picture_.data(), box, rowBytes};
            const FixedRect known = inkBox(*run.font);
            if (!askServer(server_, run, upright, picture)) return true;
            if (inkBox(*run.font) == known) break;
        }
        const InkBitmap ink = cropped(picture);
        if (!ink.bits) return true;

        const FixedMatrix& m = run.matrix;
        const auto perPixel = [&](Fixed perEm) { return fixedToFloat(perEm) / float(size); };
        const FloatMatrix placement{perPixel(m.a),  perPixel(m.b),     -perPixel(m.c),
                                    -perPixel(m.d), fixedToFloat(m.h), fixedToFloat(m.v)};
        GFDrawImage(port_, describe(ink), placement, GFImageMode::Mask);
        return true;
    }

    FSTextServer server_;
    GFBitmapDesc target_;
    GFDevice device_{};
    GFPort port_ = nullptr;
    std::array<uint8_t, kPictureBytes> picture_;
};

}  // namespace

bool renderInk(FSTextServer server, const PDTextGlyphRun& run, const FixedMatrix& matrix, const InkBitmap& target) {
    const FixedRect known = inkBox(*run.font);
    if (!askServer(server, run, matrix, target)) [[unlikely]]
        make<UprightRenderer>(server, target)->draw(run, matrix);
    return inkBox(*run.font) == known;
}

}  // namespace vern::content
