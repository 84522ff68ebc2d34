#pragma once

#include "content/machine.h"
#include "content/text/layout.h"
#include "text/reader/run.h"

namespace vern::text {

// Makes runs of the strings of one text element, which share a font, a matrix and a style.
class RunMaker {
public:
    RunMaker(PDWordFinderRec& finder, const content::PDGState& state);

    // The run's characters are counted from 0 until it is appended.
    Run PDWordFinderRunGeometry(const content::PDTextRunInfo& shown) const;
    void append(const Run& run, Bytes codes, Line& line) const;

private:
    // In ems, all that the blanks of `codes` are widened by.
    Fixed wordSpacing(Bytes codes) const;

    FixedMatrix ctm_;
    FixedMatrix matrix_;  // from ems to the page, without translation
    FixedPoint toTop_, toBottom_;
    content::Advances advances_;
    const std::array<Fixed, 256>& widths_;
    PDFontRec& font_;
    const CodeMap& codeMap_;
    Fixed charSpacing_;
    uint16_t style_;
};

}  // namespace vern::text
