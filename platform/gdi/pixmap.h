// Rectangles of pixels: the one picture of memory that GDI and the graphics library both draw on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vern::gdi {

// Device pixels, y downward; the right and bottom edges are outside.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }

    // What two boxes have in common; all zero when nothing.
    Box operator&(const Box& other) const {
        const Box both{left > other.left ? left : other.left, top > other.top ? top : other.top,
                       right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
        return both.empty() ? Box{} : both;
    }
    bool operator==(const Box&) const = default;
};

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;

    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr int kRgbBytes = 3;

enum class PixelFormat : uint8_t {
    Rgb24,       // the screen's
    SetIsInk,    // a bit a pixel, the leftmost in the most significant bit
    SetIsPaper,  // likewise, inverted
};

// A view of pixels that someone else owns, top row first.
struct Pixmap {
    uint8_t* bits = nullptr;  // the top left pixel of `bounds`
    ptrdiff_t rowBytes = 0;
    Box bounds;
    PixelFormat format = PixelFormat::Rgb24;

    bool operator==(const Pixmap&) const = default;

    bool isMono() const { return format != PixelFormat::Rgb24; }
    uint8_t* row(int y) const { return bits + (y - bounds.top) * rowBytes; }
    uint8_t* rgbAt(int x, int y) const { return row(y) + (x - bounds.left) * kRgbBytes; }

    // Sets the pixels [left, right) of row y, which must exist. On a 1-bit pixmap a dark colour is ink.
    void fillRow(int y, int left, int right, Rgb color) const;

    // Sets the pixels of `box` that exist.
    void fill(const Box& box, Rgb color) const;

    // Paints `color` where the 1-bit `mask`, placed by its own bounds, has ink, and keeps the rest. With black this is
    // also the AND of a monochrome bitmap into the destination.
    void paintMask(const Pixmap& mask, Rgb color, const Box& clip) const;
};

}  // namespace vern::gdi
