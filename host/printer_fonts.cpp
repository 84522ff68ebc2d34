#include "host/printer_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "host/content_names.h"
#include "host/objects.h"

namespace vern::host {
namespace {

constexpr int kCodes = 256;
constexpr size_t kLineLength = 100;

struct NamedFont {
    std::string name;
    PDFont font;
};

// A name from a document may hold anything at all.
std::string literal(std::string_view name) {
    const auto isPlain = [](char c) { return c > ' ' && c <= '~' && !std::strchr("()<>[]{}/%", c); };
    if (!name.empty() && std::all_of(name.begin(), name.end(), isPlain)) return '/' + std::string(name);
    std::string text = "<";
    for (const unsigned char byte : name) text += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 0xF]};
    return text + ">cvn";
}

// A PostScript array, in lines of moderate length.
class ArrayText {
public:
    ArrayText& operator<<(const std::string& element) {
        const bool isFull = text_.size() - lineStart_ + element.size() > kLineLength;
        if (isFull) lineStart_ = text_.size();
        text_.append(isFull ? "\n" : " ").append(element);
        return *this;
    }
    std::string finish() const { return '[' + text_ + " ]"; }

private:
    std::string text_;
    size_t lineStart_ = 0;
};

std::string printerNameOf(PDFont font) {
    char name[kWFFontNameSize];
    if (PDFontGetAlias(font, name, sizeof name) == 0) PDFontGetName(font, name, sizeof name);
    return literal(name);
}

// The first code that has a width, and the widths from there on, in thousandths of an em.
std::string widthsOf(PDFont font) {
    Fixed advances[kCodes];
    VernFontGetAdvances(font, advances);
    int first = 0, end = kCodes;
    while (end > 0 && advances[end - 1] == 0) --end;
    while (first < end && advances[first] == 0) ++first;

    ArrayText widths;
    for (int code = first; code < end; ++code) {
        char number[32];
        // A Fixed is good to a sixtieth of a unit, so a second decimal would be noise.
        std::snprintf(number, sizeof number, "%.9g", std::round(FixedToDouble(advances[code]) * 10000) / 10);
        widths << number;
    }
    return std::to_string(first) + ' ' + widths.finish();
}

// WinAnsiEncoding puts its bullet here, and the same name at the codes that it leaves unused.
constexpr int kWinAnsiBullet = 149;

// Whether WinAnsiEncoding names a bullet at the code only for want of a character there.
bool isWinAnsiFiller(const PDEncodingRec& encoding, int code) {
    const char* glyph = encoding.glyphNames[code];
    return code != kWinAnsiBullet && glyph && std::strcmp(glyph, "bullet") == 0;
}

// A name that spells a character's number is drawn, where the printer's font lacks it, by the character's usual name,
// as on the screen.
std::string namesOf(const char* glyph) {
    const char* listed = VernGlyphNameOfNumberedName(glyph);
    return listed ? '[' + literal(glyph) + ' ' + literal(listed) + ']' : literal(glyph);
}

// Where the PDF font's encoding departs from that of the font that was sent.
std::string differencesOf(PDFont font) {
    const bool isSubstituted = FSGetFontInfo(font, nullptr, 0, nullptr) & kFSFontSubstituted;
    const bool isMissing = isSubstituted && PDFontGetCharSet(font) != kPDFontCharSetLatin;
    const int32_t type = WFGetEncodingType(font);
    const Held<const PDEncodingRec, PDFontXlateTableRelease> encoding(PDFontAcquireXlateTable(font));
    // The screen draws an embedded program in WinAnsiEncoding by its own codes, and so its own glyphs, such as a
    // euro sign, where the encoding has only fillers.
    const bool keepsOwnFillers =
        !isSubstituted && PDFontIsEmbedded(font) && PDFontGetEncodingIndex(font) == kPDWinAnsiEncoding;

    ArrayText pairs;
    for (int code = 0; code < kCodes; ++code) {
        std::string glyph;
        if (isMissing) {
            glyph = "/bullet";  // as on the screen
        } else if (encoding && keepsOwnFillers && isWinAnsiFiller(*encoding, code)) {
            continue;
        } else if (encoding && type == kWFEncodingByName && encoding->glyphNames[code]) {
            glyph = namesOf(encoding->glyphNames[code]);
        } else if (encoding && type == kWFEncodingHost && encoding->toHost[code] != code) {
            glyph = encoding->toHost[code] == kPDNoCode ? "/.notdef" : std::to_string(encoding->toHost[code]);
        }
        if (!glyph.empty()) pairs << std::to_string(code) + ' ' + glyph;
    }
    return pairs.finish();
}

// Those before the first that cannot be read, of which the library has warned already.
std::vector<NamedFont> fontsOf(PDPage page) {
    std::vector<NamedFont> fonts;
    const auto add = [](PDFont font, const char* name, void* list) -> KSBool {
        static_cast<std::vector<NamedFont>*>(list)->push_back({name, font});
        return true;
    };
    try {
        PDPageEnumFonts(page, add, &fonts);
    } catch (const KSException& exception) {
        if (exception.code != kDocErrorBadFont) throw;
    }
    return fonts;
}

// The names of the fonts that a page's content chooses, and that of the forms it draws, which the library looks up in
// the page's resources too.
class FontsChosen {
public:
    FontsChosen(Document& document, PDPage page) : document_(document), resources_(PDPageGetOvoResources(page)) {
        scan(entryOf(PDPageGetOvoObj(page), "Contents"), 0);
    }

    const std::set<std::string>& names() const { return names_; }

private:
    void scan(OvoObj contents, int depth) {
        for (const auto& [use, name] : document_.namesIn(contents).uses) {
            if (use == NameUse::Font) names_.insert(name);
            if (use != NameUse::XObject || depth >= kDeepestForm) continue;
            const OvoObj form = named(resources_, "XObject", name);
            if (isA(form, OvoStream) && hasName(OvoStreamDict(form), "Subtype", "Form") &&
                formsSeen_.insert(OvoObjGetID(form)).second)
                scan(form, depth + 1);
        }
    }

    Document& document_;
    OvoObj resources_;
    std::set<std::string> names_;
    std::set<int32_t> formsSeen_;
};

// Those names, or nothing when the content cannot be looked into: all of the page's fonts are then taken as used.
std::optional<std::set<std::string>> fontsChosenBy(Document& document, PDPage page) {
    try {
        return FontsChosen(document, page).names();
    } catch (const KSException&) {
        return std::nullopt;
    }
}

}  // namespace

PrinterFonts::PrinterFonts(Document& document, Spool& spool)
    : document_(document), spool_(spool), printer_(VernPrinterDCCreate(spool.stream())) {
    if (!printer_ || !WFBeginFontDownloading(printer_.get())) throw KSException{kGeneralErrorNoMemory};
}

PrinterFonts::~PrinterFonts() { WFEndFontDownloading(); }

std::string PrinterFonts::prepare(PDPage page, int pageNumber) {
    std::string text;
    // Pages may share their resources: a font is sent with the first page that chooses it, where the library tells
    // of whatever is wrong with it, as it does when the pages are drawn.
    const std::optional<std::set<std::string>> chosen = fontsChosenBy(document_, page);
    for (const auto& [name, font] : fontsOf(page)) {
        if (chosen && !chosen->contains(name)) continue;
        if (!bindings_.contains(font)) bindings_.emplace(font, define(font, pageNumber));
        if (const std::string& binding = bindings_[font]; !binding.empty()) text += literal(name) + ' ' + binding;
    }
    return text;
}

std::string PrinterFonts::define(PDFont font, int pageNumber) {
    const KSAtom subtype = PDFontGetSubtype(font);
    if (subtype == KSAtomFromString("Type3")) return printerNameOf(font) + ' ' + widthsOf(font) + " BindType3\n";

    if (!WFDownloadPostScriptFont(font, subtype)) {
        document_.fail("the font " + printerNameOf(font) + " could not be sent", pageNumber);
        return "";
    }
    const std::string key = "/VernFont" + std::to_string(PDFontGetIndex(font));
    // A program whose own trailer the document left out leaves an operand behind.
    spool_.write("\nclear VernPDF begin " + key + ' ' + printerNameOf(font) + '\n' + differencesOf(font) + '\n' +
                 widthsOf(font) + "\nDefineFont end\n");
    return key + " BindFont\n";
}

}  // namespace vern::host
