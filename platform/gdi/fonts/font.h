#pragma once

#include "platform/gdi/fonts/face.h"
#include "platform/gdi/pixmap.h"

namespace vern::gdi {

// Which way text runs on the device.
enum class Direction : uint8_t { Right, Up, Left, Down };

struct FontSize {
    int width, height;  // of the em, in pixels, along the baseline and across it; at least 1
    Direction direction = Direction::Right;

    bool operator==(const FontSize&) const = default;
};

struct TextRun {
    int x, y;  // where the baseline starts
    std::span<const uint8_t> codes;
    std::span<const int32_t> advances;  // in pixels along the baseline, one for each code; none for the font's own
};

// A face at one size, with the glyphs that it has drawn so far.
class Font {
public:
    static std::shared_ptr<Font> create(const Face& face, FontSize size) { return std::make_shared<Font>(face, size); }
    Font(Face face, FontSize size) : face_(std::move(face)), size_(size) {}

    const Face& face() const { return face_; }
    const FontSize& size() const { return size_; }

    // Paints the glyphs' ink, and leaves the rest as it is. Answers the box about a glyph's origin that holds the ink
    // of every glyph of the run, however much of it the clip let through; empty when none has ink.
    Box draw(const TextRun& run, const Pixmap& target, Rgb color, const Box& clip);

private:
    struct Glyph {
        Box box;  // about the origin
        int32_t advance = 0;
        uint32_t bitsOffset = 0;
        bool isMeasured = false;
        bool isKept = false;  // a large glyph is drawn afresh each time, and only as far as it shows
    };

    const Glyph& glyphOf(uint8_t code);
    FT_GlyphSlotRec_* load(uint8_t code) const;
    void render(FT_GlyphSlotRec_& glyph, const Box& window, uint8_t* bits) const;
    void paint(uint8_t code, int x, int y, const Pixmap& target, Rgb color, const Box& clip);

    Face face_;
    FontSize size_;
    std::array<Glyph, 256> glyphs_;
    std::vector<uint8_t> bits_;
};

}  // namespace vern::gdi
