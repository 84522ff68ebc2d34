/*
 * Turns a face's outlines into the text of a Type 1 font. FontWriter takes the codes in ascending
 * order, adding a name to the encoding for each and a charstring for each name that is new;
 * Charstring converts one outline to encrypted hexadecimal. The charstrings widen one shared box
 * as they are built, so finish() may write the header only after the last glyph is defined.
 */
#include "platform/gdi/fonts/type1_writer.h"

#include <algorithm>
#include <cmath>

namespace vern::gdi {
namespace {

constexpr std::string_view kNotdef = ".notdef";
constexpr size_t kLongestString = 65535;

// In thousandths of an em.
struct GridPoint {
    int x = 0, y = 0;
};

// Holds the origin, and every point that it is given.
struct Bounds {
    GridPoint low, high;

    void include(GridPoint point) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
};

// Small enough that the step between any two is a number that a charstring may hold.
int onGrid(double ems) {
    constexpr double kUnitsPerEm = 1000, kLimit = 16000;
    return int(std::lround(std::clamp(ems * kUnitsPerEm, -kLimit, kLimit)));
}

class Charstring {
public:
    // The side bearing of 0 starts the pen at the origin, which is also where pen_ starts, so the
    // first step is measured from the right place.
    Charstring(const Outline& outline, Bounds& fontBox) : fontBox_(fontBox) {
        addNumber(0);
        addNumber(onGrid(outline.advance));
        add(Operator::HSbW);
        const size_t blankSize = bytes_.size();
        for (const Outline::Segment& segment : outline.segments) add(segment);
        // An outline too long for one string is dropped whole, leaving a blank glyph that keeps
        // its advance. The test is >= because EndChar adds one more byte: 65534 bytes still fit,
        // 65535 do not.
        if (bytes_.size() >= kLongestString) bytes_.resize(blankSize);
        add(Operator::EndChar);
    }

    // Encrypted, as a hexadecimal string in short lines.
    std::string text() const {
        constexpr uint16_t kKey = 4330, kFactor = 52845, kAddend = 22719;
        constexpr size_t kBytesPerLine = 36;
        constexpr char kDigits[] = "0123456789ABCDEF";

        std::string text = "<";
        uint16_t key = kKey;
        for (size_t i = 0; i < bytes_.size(); ++i) {
            const unsigned cipher = bytes_[i] ^ unsigned(key >> 8);
            // Each cipher byte feeds the next key, which wraps at 16 bits, so the bytes must be
            // encrypted in order. The first byte, 0, meets 4330 >> 8 = 16 and gives 10; the key
            // becomes 48945, and the second 0 gives BF.
            key = uint16_t((cipher + key) * kFactor + kAddend);
            if (i > 0 && i % kBytesPerLine == 0) text += '\n';
            text += {kDigits[cipher >> 4], kDigits[cipher & 0xF]};
        }
        return text + '>';
    }

private:
    enum class Operator : uint8_t { RLineTo = 5, RRCurveTo = 8, ClosePath = 9, HSbW = 13, EndChar = 14, RMoveTo = 21 };

    void add(Operator op) { bytes_.push_back(uint8_t(op)); }

    void addNumber(int value) {
        // Numbers take one, two or five bytes, by size. 100 becomes 239. 500 has an excess of 392
        // and becomes 248, 136, while -500 becomes 252, 136. 2000 becomes 255 and then 0, 0, 7,
        // 208.
        constexpr int kLargestShort = 107, kLargestMedium = 1131;
        constexpr int kZero = 139, kFirstPositive = 247, kFirstNegative = 251, kLong = 255;
        if (const int size = std::abs(value); size <= kLargestShort) {
            bytes_.push_back(uint8_t(kZero + value));
        } else if (size <= kLargestMedium) {
            const int excess = size - kLargestShort - 1;
            bytes_.push_back(uint8_t((value > 0 ? kFirstPositive : kFirstNegative) + (excess >> 8)));
            bytes_.push_back(uint8_t(excess));
        } else {
            bytes_.push_back(kLong);
            for (const int shift : {24, 16, 8, 0}) bytes_.push_back(uint8_t(value >> shift));
        }
    }

    // Positions are rounded first and subtracted afterwards, so rounding errors do not add up
    // along a path. Points at 0.0004, 0.0008 and 0.0012 ems land on 0, 1 and 1; rounding each step
    // by itself would leave them all at 0.
    void addStepTo(Outline::Point point) {
        const GridPoint to{onGrid(point.x), onGrid(point.y)};
        addNumber(to.x - pen_.x);
        addNumber(to.y - pen_.y);
        pen_ = to;
        fontBox_.include(to);
    }

    void add(const Outline::Segment& segment) {
        switch (segment.verb) {
        case Outline::Verb::Move: addStepTo(segment.points[0]); return add(Operator::RMoveTo);
        case Outline::Verb::Line: addStepTo(segment.points[0]); return add(Operator::RLineTo);
        case Outline::Verb::Curve:
            for (const Outline::Point point : segment.points) addStepTo(point);
            return add(Operator::RRCurveTo);
        // pen_ stays where it is, since closing a Type 1 path does not move the current point.
        case Outline::Verb::Close: return add(Operator::ClosePath);
        }
    }

    Bounds& fontBox_;
    std::vector<uint8_t> bytes_{0, 0, 0, 0};  // the interpreter discards the first four
    GridPoint pen_;
};

class FontWriter {
public:
    explicit FontWriter(const Face& face) : face_(face) {}

    // A name can stand for only one charstring, so the first code with a glyph to ask for a name
    // gets it. If 32 and 160 both prefer "space", 160 is called c160. Codes without a glyph share
    // .notdef, drawn from the first of them.
    void addCode(uint8_t code, const char* preferredName) {
        std::string name(kNotdef);
        if (face_.hasGlyph(code))
            name = preferredName && !isDefined(preferredName) ? preferredName : "c" + std::to_string(code);
        if (!isDefined(name)) define(name, face_.outline(code));
        encoding_ += '/' + name + (code % kNamesPerLine == kNamesPerLine - 1 ? '\n' : ' ');
    }

    std::string finish() {
        // A Type 1 font must have this glyph even when no code uses it. It has to be added before
        // the box and the number of names are written out.
        if (!isDefined(kNotdef)) define(std::string(kNotdef), {});
        const std::string name = face_.postScriptName();
        std::string box;
        for (const int side : {box_.low.x, box_.low.y, box_.high.x, box_.high.y}) box += std::to_string(side) + ' ';

        std::string text = "%%BeginResource: font " + name + "\n10 dict begin\n/FontName /" + name + " def\n";
        text += "/FontType 1 def /PaintType 0 def /FontMatrix [0.001 0 0 0.001 0 0] def\n";
        text += "/FontBBox [ " + box + "] def\n/Encoding [\n" + encoding_ + "] def\n";
        text += "/Private 3 dict dup begin /BlueValues [] def /MinFeature {16 16} def /password 5839 def end def\n";
        text += "/CharStrings " + std::to_string(names_.size()) + " dict dup begin\n" + charstrings_ + "end def\n";
        return text + "FontName currentdict end definefont pop\n%%EndResource\n";
    }

private:
    static constexpr int kNamesPerLine = 8;

    bool isDefined(std::string_view name) const {
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }

    void define(const std::string& name, const Outline& outline) {
        names_.push_back(name);
        charstrings_ += '/' + name + ' ' + Charstring(outline, box_).text() + " def\n";
    }

    // Not owned: the face must outlive the writer.
    const Face& face_;
    std::vector<std::string> names_;
    std::string encoding_, charstrings_;
    Bounds box_;
};

}  // namespace

std::string writeType1Font(const Face& face, GlyphNames names) {
    FontWriter writer(face);
    // The encoding is filled by position, so the codes must come in order from 0.
    for (size_t code = 0; code < names.size(); ++code) writer.addCode(uint8_t(code), names[code]);
    return writer.finish();
}

}  // namespace vern::gdi
