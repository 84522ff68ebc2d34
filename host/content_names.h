// The names by which a page's content reaches its resources: "/F1 9 Tf" reaches the font F1; and the steps of the
// content that decide which graphics state is in force while it paints, since an entry of a state matters only to
// what is painted while it is in force. Only the operators that look a resource up by a name operand, that paint, or
// that save, restore or set a part of the graphics state matter here, and nothing else of the syntax.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <vern/vern.h>

namespace vern::host {

// Forms inside forms, as deep as this, are looked into.
constexpr int kDeepestForm = 8;

// The operators that reach a resource by name, by the category that they look it up in.
enum class NameUse { GraphicsState, Shading, XObject, Pattern, Font, ColorSpace };

// What content paints, as a graphics state's entries see it: its strokes take the stroking entries, and its fills,
// text and images the others. These are bits, so that a path that is filled and stroked paints both.
enum Painting : uint8_t { kPaintsNothing = 0, kStrokes = 1, kFills = 2 };
constexpr uint8_t kStrokesAndFills = kStrokes | kFills;

// The parts of the line style that the content sets with an operator of their own (w, J, j, M, d) as well as a
// graphics state does with an entry.
enum class LineStyle : uint8_t { Width, Cap, Join, MiterLimit, Dash };

// Text render modes: 0 fills, 1 strokes, 2 does both, 3 neither; 4 to 7 do the same and clip.
constexpr int kTextModes = 8;
constexpr uint8_t kTextModePainting[kTextModes] = {kFills, kStrokes, kStrokesAndFills, kPaintsNothing,
                                                   kFills, kStrokes, kStrokesAndFills, kPaintsNothing};

struct ContentNames {
    struct Use {
        NameUse use;
        std::string name;
    };

    enum class Action : uint8_t { Saves, Restores, SetsState, SetsTextMode, SetsLineStyle, Paints, Draws };
    // What the content does to, or under, the graphics state. A run of painting between two other steps is one step.
    struct Step {
        Action action;
        uint8_t painting = kPaintsNothing;  // of Paints: what it paints whatever the text mode
        bool showsText = false;             // of Paints: and text, which paints as the text mode in force says
        uint8_t value = 0;                  // of SetsTextMode the mode, of SetsLineStyle a LineStyle
        uint32_t use = 0;                   // of SetsState and Draws: the index in `uses` of the name
    };

    std::vector<Use> uses;  // each name of each use once, in the order of first use
    std::vector<Step> steps;
};

// The decoded bytes of a content stream, or of an array of them joined by white space, as far as they can be read.
// A stream that cannot be read, as one whose filter the library lacks, is the drawing's to report: it adds nothing.
// Never raises.
std::string readContent(OvoObj contents);

// One pass over the content. Strings, comments and the samples of inline images are passed over.
ContentNames scanNames(std::string_view content);

}  // namespace vern::host
