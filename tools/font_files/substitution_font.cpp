/*
 * Builds a Type 1 font with four masters out of a single source font. The constructor decrypts the
 * source, keeps two of its lines as they stand, and derives the masters of each glyph it needs.
 * program() then writes PostScript whose order matters: the clear font dictionary leaves the font
 * on the operand stack, and the encrypted private dictionary and charstrings reach it there by
 * index. The bounding box and the standard stem widths are written twice, once for each master and
 * once blended with kDefaultWeights.
 */
#include "tools/font_files/substitution_font.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>

#include "resources/glyph_lists.h"
#include "tools/font_files/charstrings.h"
#include "tools/urw_fonts.h"

namespace vern::tools {
namespace {

// The instance that the font is under its plain name: close to the typeface that it was made from.
constexpr PerMaster<double> kDefaultWeights = {0.35, 0.15, 0.35, 0.15};

// The rest of the PostScript is for printers. This takes two normalised coordinates to four weights.
constexpr std::string_view kConvertDesignVector = R"(/ConvertDesignVector {
 1 2 index sub 1 2 index sub mul 3 1 roll
 2 copy 1 exch sub mul 3 1 roll
 2 copy exch 1 exch sub mul 3 1 roll
 mul
} bind def
)";

// Blends one value: on the stack lie its value in the first master, and the differences in the others, last first.
constexpr std::string_view kBlend = R"(/$Blend {
 WeightVector 1 get mul exch WeightVector 2 get mul add exch WeightVector 3 get mul add add
} bind def
)";

// Blends as many values as the number on the stack says. The charstring's operands lie under it, last first.
constexpr std::string_view kBlendValues = R"( 3 dict begin /n exch def n 4 mul array astore /a exch def
 0 1 n 1 sub {/i exch def a n 3 mul i add get a i 3 mul 3 getinterval aload pop $Blend} for end)";

// font weights makeblendedfont font, where the printer lacks it.
constexpr std::string_view kMakeBlendedFont = R"(/makeblendedfont where {pop} {userdict /makeblendedfont {
 exch dup length dict begin {1 index /FID ne {def} {pop pop} ifelse} forall
 /WeightVector exch def currentdict end
} bind put} ifelse
)";

size_t endOf(std::string_view key, std::string_view text) {
    const size_t start = text.find(key);
    if (start == text.npos) throw std::runtime_error("the font has no " + std::string(key));
    return start + key.size();
}

// Copies the rest of the line with its closing operator, so the result can go into a new
// dictionary unchanged. The entry has to fit on one line.
std::string lineOf(const std::string& key, std::string_view text) {
    text = text.substr(endOf(key, text));
    return key + std::string(text.substr(0, text.find_first_of("\r\n"))) + '\n';
}

// An entry reads "/name length RD bytes ND".
Glyph readGlyph(const std::string& name, std::string_view charStrings) {
    // The slash and the space keep "/A " from matching the entry of a longer name such as "/AE ".
    const std::string_view entry = charStrings.substr(endOf('/' + name + ' ', charStrings));
    // stoul stops at the space after the number. The bytes are binary and may contain anything, so
    // only this length tells where they end.
    const size_t start = endOf(" RD ", entry), size = std::stoul(std::string(entry.substr(0, start)));
    return readCharString(name, decrypt(entry.substr(start, size), CipherKey::CharString));
}

// The length is that of the encrypted bytes, because RD reads exactly so many. A single space must
// follow RD: a second one would be read as data.
std::string binaryString(const std::string& code) {
    const std::string cipher = encrypt(code, CipherKey::CharString);
    return std::to_string(cipher.size()) + " RD " + cipher;
}

std::string listOf(const PerMaster<double>& values) {
    std::ostringstream out;
    for (size_t m = 0; m < kMasterCount; ++m) out << (m == 0 ? "" : " ") << values[m];
    return out.str();
}

// With stems of 50, 160, 50 and 160 this gives 0.7 * 50 + 0.3 * 160 = 83.
long defaultOf(const PerMaster<double>& values) {
    return std::lround(std::inner_product(values.begin(), values.end(), kDefaultWeights.begin(), 0.0));
}

// Left, bottom, right and top.
std::array<PerMaster<double>, 4> boundsOf(const std::vector<PerMaster<Glyph>>& glyphs) {
    // Starting from zero, the box always takes in the origin, and a glyph without contours leaves
    // it as it is.
    std::array<PerMaster<double>, 4> box{};
    const auto include = [&](size_t master, const Segment& segment) {
        for (const Point& point : segment.points) {
            for (const Axis axis : {kX, kY}) {
                box[axis][master] = std::min(box[axis][master], std::floor(point[axis]));
                // Handles count as well as ends. A curve stays within the hull of its four points,
                // so the box may be too large for it but not too small.
                box[2 + axis][master] = std::max(box[2 + axis][master], std::ceil(point[axis]));
            }
        }
    };
    for (const PerMaster<Glyph>& masters : glyphs) {
        for (size_t m = 0; m < kMasterCount; ++m) {
            for (const Contour& contour : masters[m].contours)
                for (const Segment& segment : contour) include(m, segment);
        }
    }
    return box;
}

}  // namespace

SubstitutionFont::SubstitutionFont(std::string name, const FontProgram& source, const Typeface& typeface)
    : name_(std::move(name)),
      typeface_(typeface),
      notice_(lineOf("/Notice", source.clearText)),
      trailer_(source.trailer) {
    const std::string text = decrypt(source.encrypted, CipherKey::Eexec);
    blueValues_ = lineOf("/BlueValues", text);

    // PDFDocEncoding has a code for each of the standard Latin glyphs.
    std::set<std::string> names{resources::kNotdef};
    // Codes without a glyph are null here. The set drops names that occur under several codes, so
    // the size of glyphs_ is also the number of entries in CharStrings.
    for (const char* glyphName : resources::kPDFDocGlyphs) {
        if (glyphName) names.insert(glyphName);
    }
    // Searching from here on keeps a glyph name from matching something earlier in the private
    // part.
    const std::string_view charStrings = std::string_view(text).substr(endOf("/CharStrings", text));
    for (const std::string& glyphName : names)
        glyphs_.push_back(deriveMasters(readGlyph(glyphName, charStrings), typeface));
}

FontProgram SubstitutionFont::program() const {
    // Closes what the two sections left open: the first end is for Private, as charStrings() has
    // ended its own dictionary. The two puts then store CharStrings and Private in the font, which
    // definefont takes last.
    const std::string secret = privateDictionary() + charStrings() +
                               "end\nreadonly put\nput\ndup /FontName get exch definefont pop\n"
                               "mark currentfile closefile\n";
    return {fontDictionary() + "currentfile eexec\n", encrypt(secret, CipherKey::Eexec),
            trailer_ + '\n' + std::string(kMakeBlendedFont)};
}

std::string SubstitutionFont::fontDictionary() const {
    // These two are opposite corners of the design space, so they give both ends of each axis. For
    // the sans font, stems of 50 to 160 and widths of 70 to 130 map to 0 to 1.
    const MasterDesign &first = typeface_.masters.front(), &last = typeface_.masters.back();
    const auto box = boundsOf(glyphs_);
    std::ostringstream out;
    out << "%!FontType1-1.1: " << name_ << " 001.000\n"
        << "18 dict begin\n/FontInfo 12 dict dup begin\n/version (001.000) readonly def\n"
        << notice_ << "/FullName (" << name_ << ") readonly def\n/FamilyName (" << name_ << ") readonly def\n"
        << "/Weight (All) readonly def\n/ItalicAngle 0 def\n/isFixedPitch false def\n"
        << "/UnderlinePosition -100 def\n/UnderlineThickness 50 def\n"
        << "/BlendDesignPositions [[0 0][1 0][0 1][1 1]] def\n"
        << "/BlendDesignMap [[[" << first.stem << " 0][" << last.stem << " 1]][[" << 100 * first.scale << " 0]["
        << 100 * last.scale << " 1]]] def\n"
        << "/BlendAxisTypes [/Weight /Width] def\nend readonly def\n"
        << "/FontName /" << name_ << " def\n/Encoding StandardEncoding def\n/PaintType 0 def\n/FontType 1 def\n"
        << "/WeightVector [" << listOf(kDefaultWeights) << "] def\n"
        << "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n/FontBBox {";
    for (const auto& side : box) out << ' ' << defaultOf(side);
    out << " } readonly def\n/Blend 3 dict dup begin\n/FontBBox {";
    for (const auto& side : box) out << '{' << listOf(side) << '}';
    out << "} def\n/Private 2 dict def\nend def\n" << kConvertDesignVector << kBlend << "currentdict end\n";
    return out.str();
}

std::string SubstitutionFont::privateDictionary() const {
    PerMaster<double> stems, bars;
    for (size_t m = 0; m < kMasterCount; ++m) {
        stems[m] = typeface_.masters[m].stem;
        // With a bar of 78, a stem of 84 and a gain of 0.7, a master stem of 50 gives 54.2,
        // written as 54.
        bars[m] = std::round(typeface_.barIn(typeface_.masters[m]));
    }

    std::ostringstream out;
    // The stack now holds the font twice, the key and this dictionary. That is why "3 index" below
    // finds the font, and "2 index" in charStrings() does too.
    out << "dup /Private 12 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
        << "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n"
        << "/MinFeature {16 16} def\n/password 5839 def\n"
        << blueValues_ << "/StdHW [" << defaultOf(bars) << "] def\n/StdVW [" << defaultOf(stems) << "] def\n"
        << "3 index /Blend get /Private get begin\n"
        << "/StdHW [[" << listOf(bars) << "]] def\n/StdVW [[" << listOf(stems) << "]] def\nend\n/OtherSubrs [";
    // Empty procedures fill the entries before kFirstBlendOtherSubr, so that the one for a single
    // value lands on that index and the others follow in order.
    for (int unused = 0; unused < kFirstBlendOtherSubr; ++unused) out << "{}";
    for (int count = 1; count <= kMaxBlendedValues; ++count) out << "\n{" << count << kBlendValues << "} bind";

    const std::vector<std::string> subroutines = blendSubroutines();
    out << "\n] def\n/Subrs " << subroutines.size() << " array\n";
    for (size_t i = 0; i < subroutines.size(); ++i)
        out << "dup " << i << ' ' << binaryString(subroutines[i]) << " NP\n";
    out << "ND\n";
    return out.str();
}

std::string SubstitutionFont::charStrings() const {
    std::string text = "2 index /CharStrings " + std::to_string(glyphs_.size()) + " dict dup begin\n";
    // The masters of a glyph share its name, so the first can speak for all.
    for (const PerMaster<Glyph>& masters : glyphs_)
        text += '/' + masters[0].name + ' ' + binaryString(blendedCharString(masters)) + " ND\n";
    return text + "end\n";
}

}  // namespace vern::tools
