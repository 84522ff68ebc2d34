// Strings made ready for drawing, and the memory that they live in.
#pragma once

#include "content/text/text_state.h"

namespace vern::content {

class Machine;

// Glyphs of one font along one baseline. It does not own them.
struct PDTextGlyphRun {
    // The glyphs from `first` up to `end`, each where it was.
    PDTextGlyphRun part(size_t first, size_t end) const;
    // From the first glyph's origin to the point after the last, in ems.
    Fixed width() const;
    // Holds all the ink that the font's glyphs are known to reach, in ems from the origin.
    FixedRect box() const;
    // Holds all the ink that its glyphs may reach, drawn or not (see reachBox), in ems from the origin.
    FixedRect reach() const;

    // Calls `visit(uint8_t code, Fixed ems)` for each glyph with its place along the baseline.
    template <class Visit>
    void forEachGlyph(Visit&& visit) const {
        Fixed pen = 0;
        for (size_t index = 0; index < codes.size(); ++index) {
            visit(codes[index], pen);
            pen = saturatingAdd(pen, advances[index].h);
        }
    }

    PDFont font = nullptr;
    int32_t serverId = 0;                  // a Type 3 font has none
    FixedMatrix matrix{};                  // from ems to user space, with its origin at the first glyph
    Bytes codes{};                         // as the font server wants them
    const FixedPoint* advances = nullptr;  // one for each code, in ems, with spacing and adjustments
    bool isArray = false;
    Fixed charSpacing = 0;  // in ems, and 0 for an array; the advances hold them already
    Fixed wordSpacing = 0;
};

struct RunBuffers {
    Vector<uint8_t> codes;
    Vector<FixedPoint> advances;
};

// Buffers that only ever grow, so that drawing a string allocates nothing. Text inside a glyph takes the next set.
struct RunBufferStack {
    Vector<Owned<RunBuffers>> sets;
    size_t inUse = 0;
};

// A run in the current font and spacing, for the length of a scope. Binds the font.
class PreparedRun : public PDTextGlyphRun {
public:
    PreparedRun(Machine& machine, const FixedMatrix& renderMatrix, Bytes string);
    // All the strings of a TJ array, of `count` codes together.
    PreparedRun(Machine& machine, const FixedMatrix& renderMatrix, Element array, size_t count);
    ~PreparedRun() { --stack_.inUse; }
    PreparedRun(const PreparedRun&) = delete;

private:
    PreparedRun(Machine& machine, const FixedMatrix& renderMatrix, size_t count);
    void translate();

    RunBufferStack& stack_;
    RunBuffers* buffers_;
};

// Copies of runs, which outlive the elements that they were made from.
class KeptRuns {
public:
    void add(PDTextGlyphRun run);
    void clear();
    std::span<const PDTextGlyphRun> runs() const { return runs_; }

private:
    Vector<PDTextGlyphRun> runs_;
    Vector<RunBuffers> copies_;
};

}  // namespace vern::content
