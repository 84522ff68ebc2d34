#include "fontengine/font_loader.h"

#include <algorithm>

#include "fontengine/parser/cipher.h"
#include "fontengine/parser/font_parser.h"
#include "support/memory/hash_map.h"

namespace vern::fontengine {

// Keeps, of all that the parser reports, what is needed to draw the font.
class LoadClient final : public T1ParseProcs {
public:
    LoadClient(LoadedFont& font, size_t programSize) : font_(font), programSize_(programSize) {}

    bool load(Bytes program, const StandardNames& standardNames, uint32_t& nextUniqueID);

private:
    static constexpr size_t kMaxAxisNameLength = 20;

    // "/a 0 RD  ND" is the least that a glyph takes, whatever count its dictionary claims.
    static constexpr size_t kMinGlyphSize = 8;

    bool currentFile() override {
        encrypted_ = true;
        return true;
    }

    bool text(Key key, Text value) override {
        if (key == Key::FontName && font_.fontName_.empty()) font_.fontName_ = value;
        return key == Key::FontName || key == Key::Notice || key == Key::FullName || key == Key::FamilyName ||
               key == Key::Weight || key == Key::Version;
    }

    bool integer(Key key, int32_t value) override {
        if (key == Key::UniqueID) uniqueID_ = value;
        return key == Key::UniqueID || key == Key::FontType || key == Key::IsFixedPitch;
    }

    bool number(Key key, Fixed value) override {
        if (key == Key::ItalicAngle) font_.italicAngle_ = value;
        if (key == Key::UnderlinePosition) font_.underlinePosition_ = value;
        if (key == Key::UnderlineThickness) font_.underlineThickness_ = value;
        return true;
    }

    bool standardEncoding(Key key) override {
        if (key == Key::Encoding) font_.usesStandardEncoding_ = true;
        return true;
    }

    // Accents are always looked up in StandardEncoding, so a font that wants them otherwise is refused.
    bool beginEncoding(Key key, int32_t count) override {
        font_.usesStandardEncoding_ = false;
        encodingRoom_ = count;
        encoding_ = {};
        return key == Key::Encoding;
    }

    bool encodingEntry(Key, int32_t code, Text glyphName) override {
        if (encodingRoom_-- == 0 || code >= std::ssize(encoding_)) return false;
        encoding_[code] = glyphName;
        return true;
    }

    bool beginCharStrings(int32_t count) override {
        glyphLimit_ = count;
        const size_t expected = std::min(glyphLimit_, programSize_ / kMinGlyphSize);
        font_.glyphs_.reserve(expected);
        font_.names_.reserve(expected);
        return true;
    }

    bool charString(Text glyphName, Bytes program) override {
        if (font_.glyphs_.size() == glyphLimit_) return false;
        font_.glyphs_.push_back(store(program));
        const GlyphIndex glyph = font_.names_.add(glyphName);
        if (const GlyphIndex first = font_.names_.find(glyphName); first != glyph) redefined_[first] = glyph;
        return true;
    }

    bool beginSubrs(int32_t count) override {
        font_.subrs_.resize(count);
        return true;
    }

    bool subr(int32_t index, Bytes program) override {
        font_.subrs_[index] = store(program);
        return true;
    }

    bool masterCount(int count) override {
        blend().masterCount = uint16_t(count);
        return makeCornerMap();
    }

    bool axisCount(int count) override {
        blend().axisCount = uint16_t(count);
        blend().axes.resize(count);
        return makeCornerMap();
    }

    bool weightVector(Numbers weights) override {
        std::ranges::copy(weights, blend().weightVector.begin());
        return true;
    }

    bool axisType(int index, Text name) override {
        axis(index).name = name;
        return name.size() <= kMaxAxisNameLength;
    }

    bool designMap(int index, std::span<const DesignMapPoint> points) override {
        axis(index).map.assign(points.begin(), points.end());
        return true;
    }

    // A master off the corners leaves the map incomplete, which matters only to those who blend.
    bool designPosition(int master, const DesignVector& position) override {
        blend().cornerMap.setCornerMaster(master, position);
        return true;
    }

    bool masterNumber(Key, int, Fixed) override { return true; }

    T1BlendRec& blend();
    DesignAxis& axis(int index);
    bool makeCornerMap();
    LoadedFont::Extent store(Bytes program);
    GlyphIndex lastNamed(Text name, GlyphIndex fallback) const;

    LoadedFont& font_;
    size_t programSize_;
    bool encrypted_ = false;
    std::optional<uint32_t> uniqueID_;

    std::array<String, 256> encoding_;
    int32_t encodingRoom_ = 0;
    size_t glyphLimit_ = 0;
    HashMap<GlyphIndex, GlyphIndex> redefined_;  // the last glyph of a name that occurs again, by the first

    // As large as the font program, which is all that its charstrings can add up to.
    Block<uint8_t[]> programs_ = makeUninitialized<uint8_t>(programSize_);
    size_t programsUsed_ = 0;
};

bool LoadClient::load(Bytes program, const StandardNames& standardNames, uint32_t& nextUniqueID) {
    // Some kinds of composite font parse well and have no glyphs of their own.
    if (T1ParseFont(program, font_.desc_, *this) != ParseResult::Ok || font_.glyphs_.empty()) return false;

    font_.programs_ = makeUninitialized<uint8_t>(programsUsed_);
    font_.programsSize_ = programsUsed_;
    std::copy_n(programs_.get(), programsUsed_, font_.programs_.get());

    font_.uniqueID_ = uniqueID_ ? *uniqueID_ : nextUniqueID++;
    font_.notdef_ = lastNamed(kNotdefName, 0);
    for (size_t code = 0; code < encoding_.size(); ++code) {
        const Text name = font_.usesStandardEncoding_ ? standardNames.nameOf(uint8_t(code)) : encoding_[code];
        font_.codeMap_[code] = name.empty() ? font_.notdef_ : lastNamed(name, font_.notdef_);
    }
    return true;
}

// The font's own encoding sees the later of two definitions, as it would in a printer.
GlyphIndex LoadClient::lastNamed(Text name, GlyphIndex fallback) const {
    const GlyphIndex first = font_.names_.find(name);
    if (first == kNoGlyph) return fallback;
    const auto later = redefined_.find(first);
    return later == redefined_.end() ? first : later->second;
}

T1BlendRec& LoadClient::blend() {
    if (!font_.blend_) font_.blend_ = make<T1BlendRec>();
    return *font_.blend_;
}

// An axis is described before it is known how many there are.
DesignAxis& LoadClient::axis(int index) {
    Vector<DesignAxis>& axes = blend().axes;
    if (index >= std::ssize(axes)) axes.resize(index + 1);
    return axes[index];
}

bool LoadClient::makeCornerMap() {
    T1BlendRec& record = blend();
    if (record.axisCount == 0 || record.masterCount == 0) return true;
    const std::optional<MMCornerMap> map = MMCornerMap::create(record.axisCount, record.masterCount);
    if (map) record.cornerMap = *map;
    return map.has_value();
}

// A font without an eexec section has its charstrings in the clear too.
LoadedFont::Extent LoadClient::store(Bytes program) {
    const int lenIV = encrypted_ ? font_.desc_.lenIV : kNotEncrypted;
    const size_t length = T1DecryptCharString(program, lenIV, programs_.get() + programsUsed_);
    return {uint32_t(std::exchange(programsUsed_, programsUsed_ + length)), uint32_t(length)};
}

size_t LoadedFont::memoryUse() const {
    return programsSize_ + heapBytes(glyphs_) + heapBytes(subrs_) + heapBytes(desc_.masters) + names_.memoryUse();
}

std::optional<LoadedFont> FontLoader::loadFontProgram(Bytes program) {
    std::optional<LoadedFont> loaded;
    caught([&] {
        LoadedFont font;
        if (LoadClient(font, program.size()).load(program, standardNames_, nextUniqueID_)) loaded = std::move(font);
    });
    return loaded;
}

}  // namespace vern::fontengine
