// Type 3 fonts, whose glyphs are content streams. Each is parsed when it is first shown, and kept with its font.
#pragma once

#include "content/graphics_state.h"
#include "content/text/glyph_run.h"
#include "fonts/font.h"

namespace vern::content {

struct Type3Entry;

// Whether a Type 3 font's box has to be learnt from its glyphs.
inline bool lacksBox(const PDFontRec& font) {
    return font.has(fonts::FontFlag::EmptyType3BBox) || font.box.left == fonts::kBoxUnset;
}

// The glyphs of a Type 3 font. While this lives, no shortage of memory takes them away.
class Type3Glyphs {
public:
    explicit Type3Glyphs(PDFontRec& font);
    ~Type3Glyphs();
    Type3Glyphs(const Type3Glyphs&) = delete;

    // Parses those of the codes that are new. False for a font that cannot be used, which is
    // logged the first time, and for one that is asked for by its own glyphs. Raises the busy error, after which it may
    // be tried again, and UnbalancedState for a glyph whose q and Q do not match.
    bool load(Machine& machine, Bytes codes);

    // Null for a code that is not loaded or has no glyph.
    const DisplayList* find(uint8_t code) const;
    // Of the glyphs loaded so far.
    size_t count() const;

    void draw(Machine& machine, const PDTextGlyphRun& run, const Paint& fill);

private:
    void readFont();
    void loadGlyph(Machine& machine, uint8_t code);
    void growBox(Rect16 drawnArea);
    void PDType3FontFail(Machine& machine, KSErrorCode reason);

    PDFontRec& font_;
    Type3Entry& entry_;
};

// Runs the procedure of each glyph at its place. A code without one leaves a gap.
inline void PDType3DrawGlyphs(Machine& machine, const PDTextGlyphRun& run, const Paint& fill) {
    Type3Glyphs(*run.font).draw(machine, run, fill);
}

}  // namespace vern::content
