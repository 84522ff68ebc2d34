/*
 * Draws text runs as one-bit glyphs at a fixed size and direction. Each code is measured on first
 * use, and a small bitmap is rendered then and kept in one shared buffer. Painting uses the kept
 * bits, or else loads a large glyph again and renders just the part that shows. Boxes count pixels
 * from the glyph's origin with y downward, while FreeType's outlines have y upward, so signs flip
 * between the two.
 */
#include "platform/gdi/fonts/font.h"

#include <algorithm>

#include "platform/gdi/fonts/typeface.h"

namespace vern::gdi {
namespace {

constexpr FT_Pos kPixel = 64;
constexpr size_t kLargestKeptGlyph = 2048;  // bytes

// No ink lies further than this from its glyph's origin, and no surface's pixel further from (0, 0).
constexpr int kReach = 1 << 17;

// The baseline's direction, y downward.
struct Step {
    int x, y;
};
constexpr Step stepOf(Direction direction) {
    constexpr Step kSteps[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    return kSteps[size_t(direction)];
}

// The shift rounds down for negative positions too: -1 becomes -1, not 0. Negating twice turns
// this into rounding up, so 65 becomes 2.
int floorToPixels(FT_Pos position) { return int(std::clamp<FT_Pos>(position >> 6, -kReach, kReach)); }
int ceilToPixels(FT_Pos position) { return -floorToPixels(-position); }

int rowBytesOf(const Box& box) { return (box.width() + 7) / 8; }
size_t byteCountOf(const Box& box) { return size_t(rowBytesOf(box)) * size_t(box.height()); }

Box moved(const Box& box, int x, int y) { return {box.left + x, box.top + y, box.right + x, box.bottom + y}; }

Box united(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Pixmap maskOf(uint8_t* bits, const Box& box) { return {bits, rowBytesOf(box), box, PixelFormat::SetIsInk}; }

}  // namespace

FT_GlyphSlot Font::load(uint8_t code) const {
    const FT_GlyphSlot glyph = face_.typeface_->loadFitted(code, size_.width, size_.height);
    if (!glyph) return nullptr;
    face_.applyStyle(*glyph, size_.width * kPixel, size_.height * kPixel);

    // FreeType's y runs upward.
    const Step step = stepOf(size_.direction);
    // Turning follows the styling, which assumes an upright glyph. For the step (0, -1) a point
    // (x, y) becomes (-y, x), so text runs up the page. The advance is left unturned, as a
    // distance along the baseline.
    for (FT_Vector& point : std::span(glyph->outline.points, size_t(glyph->outline.n_points)))
        point = {point.x * step.x + point.y * step.y, point.y * step.x - point.x * step.y};
    return glyph;
}

// `bits` are blank, and cover the part `window` of the glyph.
void Font::render(FT_GlyphSlotRec& glyph, const Box& window, uint8_t* bits) const {
    const FreeType& freeType = face_.typeface_->freeType();
    const FT_Bitmap bitmap{.rows = unsigned(window.height()),
                           .width = unsigned(window.width()),
                           .pitch = rowBytesOf(window),
                           .buffer = bits,
                           .pixel_mode = FT_PIXEL_MODE_MONO};
    // Moves the window's lower left corner to the bitmap's origin: with a bottom of 3, a point at
    // y = -3 lands on 0. The loaded outline itself is shifted, so it must be loaded again before
    // another use.
    freeType.FT_Outline_Translate(&glyph.outline, -window.left * kPixel, window.bottom * kPixel);
    freeType.FT_Outline_Get_Bitmap(freeType.library(), &glyph.outline, &bitmap);
}

const Font::Glyph& Font::glyphOf(uint8_t code) {
    Glyph& known = glyphs_[code];
    if (known.isMeasured) [[likely]]
        return known;

    // A glyph that fails to load is also marked as measured, with an empty box and no advance, so
    // it is not tried again.
    Glyph glyph{.isMeasured = true};
    if (const FT_GlyphSlot loaded = load(code)) {
        FT_BBox ink;
        face_.typeface_->freeType().FT_Outline_Get_CBox(&loaded->outline, &ink);
        // Top and bottom swap roles as y flips: an ink.yMax of 130 gives a top of -3, an ink.yMin
        // of -10 a bottom of 1.
        glyph.box = {floorToPixels(ink.xMin), -ceilToPixels(ink.yMax), ceilToPixels(ink.xMax),
                     -floorToPixels(ink.yMin)};
        glyph.advance = floorToPixels(loaded->advance.x + kPixel / 2);
        glyph.isKept = !glyph.box.empty() && byteCountOf(glyph.box) <= kLargestKeptGlyph;
        if (glyph.isKept) {
            // An offset stays valid when the buffer grows and moves; a pointer would not.
            glyph.bitsOffset = uint32_t(bits_.size());
            bits_.resize(bits_.size() + byteCountOf(glyph.box));
            render(*loaded, glyph.box, &bits_[glyph.bitsOffset]);
        }
    }
    return known = glyph;
}

void Font::paint(uint8_t code, int x, int y, const Pixmap& target, Rgb color, const Box& clip) {
    // The code must have been through glyphOf before, as draw sees to.
    const Glyph& glyph = glyphs_[code];
    const Box placed = moved(glyph.box, x, y), shown = placed & clip;
    if (shown.empty()) return;
    if (glyph.isKept) return target.paintMask(maskOf(&bits_[glyph.bitsOffset], placed), color, shown);

    if (const FT_GlyphSlot loaded = load(code)) {
        std::vector<uint8_t> bits(byteCountOf(shown));
        // The window goes back to the glyph's own coordinates, since `shown` is in those of the
        // surface.
        render(*loaded, moved(shown, -x, -y), bits.data());
        target.paintMask(maskOf(bits.data(), shown), color, shown);
    }
}

Box Font::draw(const TextRun& run, const Pixmap& target, Rgb color, const Box& clip) {
    const Box visible = clip & target.bounds;
    const Step step = stepOf(size_.direction);
    int64_t travelled = 0;
    Box reach;
    for (size_t i = 0; i < run.codes.size(); ++i) {
        const Glyph& glyph = glyphOf(run.codes[i]);
        // Boxes are joined unplaced, so the result tells how far ink reaches from a glyph's
        // origin, not where the run lies.
        if (!glyph.box.empty()) reach = reach.empty() ? glyph.box : united(reach, glyph.box);
        // Limits the distance to 524288 pixels either way, so that it fits an int. The running sum
        // is not clamped, and later negative advances still bring the pen back correctly.
        const int along = int(std::clamp<int64_t>(travelled, -4 * kReach, 4 * kReach));
        paint(run.codes[i], run.x + along * step.x, run.y + along * step.y, target, color, visible);
        // Advances given with the run replace the font's own, and there must be one for each code.
        travelled += run.advances.empty() ? glyph.advance : run.advances[i];
    }
    return reach;
}

}  // namespace vern::gdi
