// A small window with a port, drawn on in a dialect of PostScript that Ghostscript can draw too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vern/surface.h>

#include "platform/gdi/pixmap.h"
#include "platform/graphics/graphics.h"

namespace vern::test {

using Bytes8 = std::vector<uint8_t>;

inline Fixed fixed(double value) { return static_cast<Fixed>(value * static_cast<double>(kFixedOne)); }

class Sheet {
public:
    static constexpr int kSide = 100;

    explicit Sheet(int width = kSide, int height = kSide);
    ~Sheet();
    Sheet(const Sheet&) = delete;

    GFPort port() const { return port_; }

    Sheet& run(const std::string& program);

    Bytes8 pixels() const;
    gdi::Rgb at(int x, int y) const;
    // How many black pixels the red that is missing would make.
    double ink() const;

private:
    HWND window_;
    GFPort port_;
};

// The dialect: numbers, and m l c v h n f f* S W W* q Q w J j M g rg as in PDF, though painting keeps the path;
// x y w h re; on off phase d; translate, scale and rotate. Space is the device's.
void runProgram(GFPort port, const std::string& program);

// Whether Ghostscript, drawing at eight times the resolution, makes the same picture. `edgeError` is how far a pixel
// may be off, but for a few where outlines cross; the mean over the sheet is held much tighter.
testing::AssertionResult matchesGhostscript(const Sheet& sheet, const std::string& program, int edgeError = 64);

}  // namespace vern::test
