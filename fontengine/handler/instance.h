// A font as a handle shows it: as it is, at the design that its name gives, or fitted to stand in for another.
#pragma once

#include <cstdint>
#include <optional>

#include "fontengine/cache/font_record.h"
#include "fontengine/handler/substitution.h"

namespace vern::fontengine {

// A copy shares the cached glyphs of its source until it is given other widths.
class T1Instance {
public:
    enum class Kind { Substitution, Design, Plain };

    static constexpr uint16_t kNotMeasured = 0xFFFF;

    // A design instance when the name of a multiple-master font has any coordinates, else a plain one.
    T1Instance(Shared<const T1FontRec> record, const char* name);
    T1Instance(Shared<const T1FontRec> record, const char* name, const fonts::FSSubstFontDesc& description);

    Kind kind() const { return substitution_ ? Kind::Substitution : isDesign_ ? Kind::Design : Kind::Plain; }
    const String& name() const { return name_; }
    T1InstKey key() const { return key_; }
    const T1FontRec& record() const { return *record_; }
    const LoadedFont& font() const { return record_->font; }

    // Null for the other kinds.
    Substitution* substitution() { return substitution_ ? &*substitution_ : nullptr; }

    // A substitution has other weights for each of its glyphs.
    const WeightVector& weights() const { return weights_; }

    FontBox box() const;

    const CodeMap& codeMap() const { return codeMap_ ? *codeMap_ : font().codeMap(); }
    bool isReencoded() const { return codeMap_.has_value(); }

    // Null brings back the font's own.
    void setEncoding(const fonts::FSEncoding* encoding);

    // By glyph, in thousandths of an em, or kNotMeasured. Empty until strings are first measured.
    Vector<uint16_t>& widthCache() { return widthCache_; }

    // The rasterizer could make nothing of the font, and is not asked again.
    bool hasFailed() const { return failed_; }
    void markFailed() { failed_ = true; }

private:
    Shared<const T1FontRec> record_;
    String name_;
    T1InstKey key_;
    WeightVector weights_;
    bool isDesign_ = false;
    bool failed_ = false;
    std::optional<Substitution> substitution_;
    std::optional<CodeMap> codeMap_;
    Vector<uint16_t> widthCache_;
};

}  // namespace vern::fontengine
