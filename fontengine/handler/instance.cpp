#include "fontengine/handler/instance.h"

#include <algorithm>

#include "fontengine/handler/design.h"
#include "fontengine/handler/font_names.h"
#include "resources/numbered_glyphs.h"

namespace vern::fontengine {
namespace {

// A name may give fewer coordinates than the font has axes: those that it leaves out stay where the font puts them.
DesignVector normalizedDesignOf(const LoadedFont& font, const InstanceName& name) {
    DesignVector normalized = T1BlendNormalizeDesign(*font.blend(), name.coordinates);
    const DesignVector own = T1BlendOwnDesign(font);
    std::copy(own.begin() + name.coordinateCount, own.end(), normalized.begin() + name.coordinateCount);
    return normalized;
}

// A name that spells a character's number finds the glyph of the character's usual name in a font that has no glyph
// of its own by that name.
GlyphIndex glyphNamed(const LoadedFont& font, std::string_view name) {
    const GlyphIndex glyph = font.glyphNamed(name);
    if (glyph != font.notdef()) return glyph;
    const std::string_view plain = resources::plainGlyphName(name);
    return plain == name ? glyph : font.glyphNamed(plain);
}

}  // namespace

T1Instance::T1Instance(Shared<const T1FontRec> record, const char* name)
    : record_(std::move(record)), name_(name), key_(record_->key), weights_(T1BlendOwnWeights(font())) {
    const InstanceName parsed = T1ParseInstanceName(name);
    isDesign_ = record_->axisCount() > 0 && parsed.coordinateCount > 0;
    if (!isDesign_) return;
    key_ = T1InstKeyNew();
    weights_ = T1BlendWeightsForDesign(font(), normalizedDesignOf(font(), parsed));
}

T1Instance::T1Instance(Shared<const T1FontRec> record, const char* name, const fonts::FSSubstFontDesc& description)
    : record_(std::move(record)),
      name_(name),
      key_(T1InstKeyNew()),
      weights_(T1BlendOwnWeights(font())),
      substitution_(std::in_place, *record_, description) {}

FontBox T1Instance::box() const {
    if (substitution_) return substitution_->box();
    return isDesign_ ? T1BlendBBox(font(), weights_) : font().desc().masters.front().fontBBox;
}

void T1Instance::setEncoding(const fonts::FSEncoding* encoding) {
    if (!encoding) {
        codeMap_.reset();
        return;
    }
    CodeMap codeMap = font().codeMap();
    for (size_t code = 0; code < codeMap.size(); ++code)
        if (const char* glyphName = encoding->glyphNames[code]) codeMap[code] = glyphNamed(font(), glyphName);
    if (substitution_ && substitution_->setWidths(codeMap, *encoding)) key_ = T1InstKeyNew();
    codeMap_ = codeMap;
}

}  // namespace vern::fontengine
