// A multiple-master font, with axes of weight and width, that the engine fits to the metrics of a missing font.
#pragma once

#include "tools/font_files/masters.h"
#include "tools/font_files/pfb.h"

namespace vern::tools {

class SubstitutionFont {
public:
    // Takes the standard Latin glyphs of `source`, which `typeface` describes.
    SubstitutionFont(std::string name, const FontProgram& source, const Typeface& typeface);

    FontProgram program() const;

    // The .mmm file: the advance of each glyph in each master.
    std::string metrics() const;

private:
    std::string fontDictionary() const;
    std::string privateDictionary() const;
    std::string charStrings() const;

    std::string name_;
    Typeface typeface_;
    std::string notice_, blueValues_, trailer_;  // those of the source
    std::vector<PerMaster<Glyph>> glyphs_;
};

}  // namespace vern::tools
