// A font at one size, with its glyphs as text that a test can compare.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontengine/raster/scaler.h"
#include "tests/common/type1_fonts.h"

namespace vern::fontengine {

// Rows of '#' and '.', from the greatest y down, with '/' between them.
std::string pictureOf(const GlyphBitmap& bitmap);
std::string pictureOf(const RunArray& runs);

bool isInk(const GlyphBitmap& bitmap, int32_t x, int32_t y);

// The lengths of the stretches of a row, which starts and ends with ink: ink, white, ink and so on.
std::vector<int> stretchesOf(const GlyphBitmap& bitmap, int32_t y);

constexpr FixedMatrix upright(double pixels) { return {doubleToFixed(pixels), 0, 0, doubleToFixed(pixels), 0, 0}; }

// A closed anticlockwise rectangle in the notation of t1asm, drawn from the origin and ending there.
std::string rectangle(int x, int y, int width, int height);

class SizedFont {
public:
    SizedFont(const LoadedFont& font, const FixedMatrix& matrix, std::span<const Fixed> weights = {},
              const RasterOptions& options = {});

    Scaler::Glyph glyph(std::string_view name) const { return {font_, *prepared, font_.glyphNamed(name)}; }

    // Like "M 0 0 L 5 0 C 6 0 7 1 7 2 Z", to two decimals; or "error -1".
    std::string outline(std::string_view name, Hinting hinting = Hinting::Off);
    GlyphBitmap bitmap(std::string_view name);

    Scaler scaler;
    RasterFont* prepared = nullptr;
    GlyphMetrics metrics;

private:
    const LoadedFont& font_;
};

}  // namespace vern::fontengine
