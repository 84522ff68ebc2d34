// Tells resources/substitution_font.ps how the engine has fitted each glyph.
#include <algorithm>

#include <vern/support/strings.h>

#include "fontengine/arithmetic.h"
#include "fontengine/download/programs.h"
#include "resources/postscript.h"
#include "support/geometry/fixed.h"

namespace vern::fontengine {
namespace {

// Hands its values through userdict to the program that follows. Those in braces are procedures,
// so FontMatrix and ConvertDesignVector are looked up when that program runs them, not here.
constexpr std::string_view kHeader = R"(%%BeginFont: @
userdict begin
/$$$SUBSTITUTEBASE /@ def
/$$$FONTNAME /@ def
/$$$UNIQUEID 0 def
/$$$FONTBBOX { [ @ @ FontMatrix transform @ @ FontMatrix transform ] } def
/$$$ITALICANGLE @ def

/$$$FULLNAME (@ Substitution) def
/$$$FAMILYNAME (@) def

/$$$UNDERLINEPOSITION @ def
/$$$UNDERLINETHICKNESS @ def

/$$$HDESIGNVECTOR { [ [ @ ConvertDesignVector ] 1.0 ] } def
/$$$xDESIGNVECTOR { [ [ @ ConvertDesignVector ] @ ] } def

/$$$INFODICTSIZE 256 def
/$$$EXPANDDICTSIZE 256 def
/$$$COMPRESSDICTSIZE 256 def

/$$$DOESSMALLCAPS @ def
end
)";

// A printer that has the real font makes the substitute inside a save, which the trailer undoes.
constexpr std::string_view kExistenceTest =
    R"({{(@)(_)search{exch pop exch pop cvn dup findfont/FontName get eq}{pop false}ifelse}
systemdict/resourcestatus known{/@/Font resourcestatus{pop pop pop true}{exec}ifelse exit}if
FontDirectory/@ known{pop true exit}if
systemdict/SharedFontDirectory known{SharedFontDirectory/@ known{pop true exit}if}if
systemdict/deletefile known{{(%font%@)(fonts/@)}{{status}stopped{pop exit}{{4{pop}repeat pop true exit}if}ifelse}forall}if
exec exit}loop{save true}{false}ifelse
)";

constexpr std::string_view kTrailer = R"(
end end
currentdict end
/@ exch definefont pop{restore}if
%%EndFont
)";

// The missing font's box says little of what the substitute's glyphs cover.
constexpr int32_t kLeastLeft = -350, kLeastBottom = -265, kLeastTop = 1075;

String whole(int32_t number) {
    char digits[sizeof "-2147483648"];
    Int32ToCString(number, digits);
    return digits;
}

// The design chosen for one character of the standard encoding, as the pair of numbers that
// ConvertDesignVector takes in the header.
String coordinatesOf(T1Instance& instance, int standardCode) {
    const auto glyph = instance.substitution()->glyphDesign(instance.font().glyphOfStandardCode(standardCode));
    return FixedToCStringTrimmed(glyph.design[0]) + ' ' + FixedToCStringTrimmed(glyph.design[1]);
}

String headerOf(std::string_view name, std::string_view base, T1Instance& instance) {
    const Substitution& substitution = *instance.substitution();
    const LoadedFont& font = instance.font();
    const FontBox& box = substitution.box();
    const int32_t right = fixedFloor(box.right);
    const CaseMode mode = substitution.caseMode();
    // Values meet their places by position alone, so this list and the form must change together.
    // The left, bottom and top edges can only move outwards to the fixed bounds: a left edge of
    // -100 becomes -350, while -400 stays. The right edge gets a tenth more, so 1000 becomes 1100.
    // H speaks for the capitals and x for the small letters, or X where those are small capitals.
    return filledIn(kHeader,
                    {name, base, name, whole(std::min(fixedFloor(box.left), kLeastLeft)),
                     whole(std::min(fixedFloor(box.bottom), kLeastBottom)), whole(right + right / 10),
                     whole(std::max(fixedFloor(box.top), kLeastTop)), whole(substitution.italicAngle()), name, name,
                     whole(fixedRound(font.underlinePosition())), whole(fixedRound(font.underlineThickness())),
                     coordinatesOf(instance, 'H'), coordinatesOf(instance, mode == CaseMode::SmallCaps ? 'X' : 'x'),
                     FixedToCStringTrimmed(substitution.widthScale()), mode == CaseMode::Normal ? "false" : "true"});
}

// Writes at most one line for a glyph: design, width, any remainder, name and operators. In normal
// case the line of a small letter 500 wide, with no remainder, ends in `500/a L X`.
class GlyphLines {
public:
    GlyphLines(T1Instance& instance, String& text)
        : record_(instance.record()), substitution_(*instance.substitution()), text_(text) {}

    void add(GlyphIndex glyph) {
        const bool allCaps = substitution_.caseMode() == CaseMode::AllCaps;
        const bool isCapital = smallLetters_[glyph] != glyph;
        const GlyphIndex capital = record_.capitals[glyph];
        const auto width = int16_t(substitution_.targetWidths()[allCaps ? capital : glyph]);
        // In all capitals a small letter's line also carries the name and width of its capital, so
        // the capital gets no line of its own.
        if (glyph == record_.font.notdef() || width == 0 || (allCaps && isCapital)) return;

        const bool isSmall = capital != glyph && !isCapital;
        const SubstituteGlyph fitted = substitution_.glyphDesign(glyph);
        const Fixed remainder = fitted.remainder;
        // Both are worked out before the line is begun, because `coordinate` may itself append a
        // definition to the text, which would otherwise land in the middle of the line.
        const String first = coordinate(fitted, 0, isSmall), second = coordinate(fitted, 1, isSmall);
        text_ += first + ' ' + second + ' ' + whole(width);
        // A negative remainder goes out as a whole number, rounded away from zero: -12.25 has the
        // floor -13 and is written as 13. The last letter of the line, Y here and Z for a positive
        // remainder, shows that there is one more operand than with X.
        if (remainder < 0) text_ += ' ' + whole(-fixedFloor(remainder));
        if (remainder > 0) text_ += ' ' + FixedToCStringTrimmed(remainder);
        text_ += nameOf(glyph) + (isSmall ? treatmentOfSmallLetter(capital) : " ");
        text_ += remainder == 0 ? "X\n" : remainder < 0 ? "Y\n" : "Z\n";
    }

private:
    String nameOf(GlyphIndex glyph) const { return String("/") + record_.font.names().nameOf(glyph); }

    String treatmentOfSmallLetter(GlyphIndex capital) const {
        if (substitution_.caseMode() == CaseMode::Normal) return " L ";
        return nameOf(capital) + (substitution_.caseMode() == CaseMode::SmallCaps ? " S " : " R");
    }

    // Most small letters have one weight, and most other glyphs another. Each gets a name when it first comes up.
    String coordinate(const SubstituteGlyph& fitted, int axis, bool isSmall) {
        const Fixed value = fitted.design[axis];
        String number = FixedToCStringTrimmed(value);
        if (axis != record_.widths.weightAxis) return number;

        const char* const letter = isSmall ? "V" : "W";
        // V serves the small letters and W the rest, and each keeps the first value it is given.
        // Weights of 0 and 1 do not claim a name, so after a 0 it is still free for a later glyph.
        // A weight other than the named one is written out as a number.
        std::optional<Fixed>& usual = usualWeights_[isSmall];
        if (!usual && value != 0 && value != kFixedOne) {
            usual = value;
            text_ += filledIn("/@ @ def\n", {letter, number});
        }
        return usual == value ? String(letter) : number;
    }

    const T1FontRec& record_;
    Substitution& substitution_;
    String& text_;
    // Built from `record_`, so it must stay declared after it.
    const CaseMap smallLetters_ = T1CaseMapUpper(record_.font.names());
    std::optional<Fixed> usualWeights_[2];
};

}  // namespace

// The existence test leaves a boolean on the operand stack, over a save object when the real font
// is there. The `{restore}if` of the trailer takes them off at the very end, so whatever comes
// between must leave them in place.
String substitutionProgram(std::string_view name, std::string_view base, T1Instance& instance) {
    String text = headerOf(name, base, instance);
    text.append(filledIn(kExistenceTest, {name, name, name, name, name, name})).append(resources::kSubstitutionFont);
    GlyphLines lines(instance, text);
    for (GlyphIndex glyph = 0; glyph < instance.font().glyphCount(); ++glyph) lines.add(glyph);
    return text.append(filledIn(kTrailer, {name}));
}

}  // namespace vern::fontengine
