// Reads the .MMM file that gives a substitution font's widths in each of its masters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "fontengine/loaded_font.h"
#include "support/bytes.h"

namespace vern::fontengine {

// By the font's glyph index. A glyph that the file does not list has zeros.
struct T1SubstWidths {
    uint16_t masterCount = 0;
    uint32_t cornerRowLength = 0;  // axis count << axis count
    Vector<uint16_t> widths;
    Vector<uint16_t> cornerRows;  // empty when the file has no corner table
    uint16_t weightAxis = 0;
    uint16_t widthAxis = 0;
    Fixed regularReference = 0;
    Fixed smallCapReference = 0;

    std::span<const uint16_t> widthsOf(GlyphIndex glyph) const {
        return std::span(widths).subspan(size_t{glyph} * masterCount, masterCount);
    }

    // Empty when the file has no corner table.
    std::span<const uint16_t> cornerRowOf(GlyphIndex glyph) const {
        if (cornerRows.empty()) return {};
        return std::span(cornerRows).subspan(size_t{glyph} * cornerRowLength, cornerRowLength);
    }
};

// `file` is the whole file. Answers nothing when it is damaged, when its axis or master count is
// not the font's and when memory runs out; never throws.
std::optional<T1SubstWidths> MMMReadFile(Bytes file, const LoadedFont& font);

// The glyph name by which the coded range of such a file is read; null for a code without one.
const char* T1AnsiCodeToGlyphName(int code);

}  // namespace vern::fontengine
