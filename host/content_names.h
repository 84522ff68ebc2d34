// The names by which a page's content reaches its resources: "/F1 9 Tf" reaches the font F1; and, for each graphics
// state that it sets, what it goes on to paint, since an entry of the state matters only to what it paints. Only the
// operators that look a resource up by a name operand, or that paint, matter here, and nothing else of the syntax.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <vern/vern.h>

namespace vern::host {

// The operators that reach a resource by name, by the category that they look it up in.
enum class NameUse { GraphicsState, Shading, XObject, Pattern, Font, ColorSpace };

// What content paints, as a graphics state's entries see it: its strokes take the stroking entries, and its fills,
// text and images the others. Marks, to be joined.
enum Painting : uint8_t { kPaintsNothing = 0, kStrokes = 1, kFills = 2 };

struct ContentNames {
    struct Use {
        NameUse use;
        std::string name;
        size_t stretch;  // for a graphics state, the stretch that its first use begins
    };
    // What is painted from the start of the content, or from a graphics state's first use, up to the next graphics
    // state's first use: by the content itself, and by the XObjects that it draws, whose painting is theirs.
    struct Stretch {
        uint8_t painting = kPaintsNothing;
        std::vector<std::string> drawn;  // each once
    };

    std::vector<Use> uses;  // each name of each use once, in the order of first use
    std::vector<Stretch> stretches{1};
};

// The decoded bytes of a content stream, or of an array of them joined by white space, as far as they can be read.
// A stream that cannot be read, as one whose filter the library lacks, is the drawing's to report: it adds nothing.
// Never raises.
std::string readContent(OvoObj contents);

// One pass over the content. Strings, comments and the samples of inline images are passed over.
ContentNames scanNames(std::string_view content);

}  // namespace vern::host
