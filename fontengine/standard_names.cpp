#include "fontengine/standard_names.h"

#include <algorithm>
#include <numeric>

#include "resources/glyph_index.h"

namespace vern::fontengine {
namespace {

// PDFDocEncoding has a code for each of the standard Latin glyphs, and for no other.
constexpr const resources::GlyphList& kLatinGlyphs = resources::kPDFDocGlyphs;
constexpr resources::GlyphIndex kLatinIndex(kLatinGlyphs);

constexpr bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

enum class Toward { Capitals, LowerCase };

CaseMap makeCaseMap(const T1NameHash& names, Toward direction) {
    CaseMap map(names.size());
    std::iota(map.begin(), map.end(), GlyphIndex{0});
    // The standard names that start with a capital are those of letters, and spelt small they name the partner.
    for (const char* capitalName : kLatinGlyphs) {
        if (!capitalName || !isCapital(*capitalName)) continue;
        String smallName(capitalName);
        for (char& c : smallName) c = isCapital(c) ? char(c - 'A' + 'a') : c;

        const GlyphIndex capital = names.find(capitalName), small = names.find(smallName);
        if (capital == kNoGlyph || small == kNoGlyph) continue;
        if (direction == Toward::Capitals) {
            map[small] = capital;
        } else {
            map[capital] = small;
        }
    }
    return map;
}

}  // namespace

const char* standardEncodingName(int code) {
    return code >= 0 && code < std::ssize(resources::kStandardGlyphs) ? resources::kStandardGlyphs[code] : nullptr;
}

StandardNames::StandardNames(std::span<const char* const> hostNames) {
    for (size_t code = 0; code < std::min(hostNames.size(), names_.size()); ++code) {
        const uint16_t latinCode = hostNames[code] ? kLatinIndex.codeOf(hostNames[code]) : resources::kNoCode;
        if (latinCode != resources::kNoCode) names_[code] = kLatinGlyphs[latinCode];
    }
}

CaseMap T1CaseMapBuild(const T1NameHash& names) { return makeCaseMap(names, Toward::Capitals); }
CaseMap T1CaseMapUpper(const T1NameHash& names) { return makeCaseMap(names, Toward::LowerCase); }

}  // namespace vern::fontengine
