// The strings of a line of text, as they lie on the page.
#pragma once

#include "text/code_map.h"

namespace vern::text {

// Of a run's baseline. One that is level with neither axis has none.
enum class Direction : uint8_t { None, Right, Left, Up, Down };

// A quarter turn or a mirror image counts as upright.
enum class Slant : uint8_t { Upright, Sheared, Rotated };

// One character of a run, and where it stands.
struct RunChar {
    Fixed position;  // y in a vertical run, else x
    Fixed advance;   // its own width on the page, without spacing
    Fixed emsAfter;  // from the start of the run to the next character
    uint8_t code;
    bool isSqueezedOut;  // a space that negative spacing has closed up
    bool isLineEndHyphen;
};

// One string that the page shows.
struct Run {
    size_t size() const { return end - first; }
    bool isSlanted() const { return slant != Slant::Upright; }
    bool isVertical() const { return direction == Direction::Up || direction == Direction::Down; }
    bool runsBackward() const { return direction == Direction::Left || direction == Direction::Down; }
    int64_t height() const { return int64_t(top) - baseline; }
    const Glyph& glyphOf(const RunChar& character) const { return (*codeMap)[character.code]; }

    // Where a character ends, on the axis of its position.
    int64_t endOf(const RunChar& character) const {
        return int64_t(character.position) + (runsBackward() ? -int64_t(character.advance) : character.advance);
    }
    // How far `position` lies past `mark`, in the direction of writing.
    int64_t beyond(int64_t mark, int64_t position) const { return runsBackward() ? mark - position : position - mark; }

    FixedQuad quad;  // left is where it starts; top and bottom are those of the font's box
    FixedPoint em;   // one em along the baseline
    Fixed endX;      // of the quad, but for the last character's spacing if that is negative
    Fixed top;       // y if the run is level, else x
    Fixed baseline;  // the same, of the bottom of the quad
    Fixed averageWidth;
    Fixed charSpacing;
    const CodeMap* codeMap;
    size_t first, end;   // of its characters, among the line's
    size_t lastVisible;  // the last of them that is not white space, or else the first
    uint16_t style;
    uint16_t blanksDropped;  // earlier strings of the page that were a lone blank, and joined no line
    Direction direction;
    Slant slant;
    bool endsLine;
};

// Whether two runs can be related only by the overlap of their quads: one is rotated, and neither is sheared.
inline bool lackCommonAxis(const Run& a, const Run& b) {
    return (a.isSlanted() || b.isSlanted()) && a.slant != Slant::Sheared && b.slant != Slant::Sheared;
}

// The runs that share a line. A line that ends in a hyphen goes on with the runs of the next.
struct Line {
    Vector<Run> runs;
    Vector<RunChar> chars;
};

// A character of a line, and the run that it is in.
struct Cursor {
    size_t run = 0;
    size_t at = 0;
};

}  // namespace vern::text
