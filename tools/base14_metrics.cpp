// Writes the tables behind resources/base14.h from the URW fonts, whose metrics match those of the base-14 fonts.
//
//     base14_metrics URW_DIRECTORY OUTPUT

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/glyph_lists.h"
#include "tools/urw_fonts.h"

namespace {

using namespace vern::tools;

// Reads the metrics of the standard fonts from pairs of AFM and Type 1 files and writes them out
// as C++ tables. For each font, main fills a Font from the AFM file and then adds the stem widths
// from the font program. The tables are written only after all fonts are read, because the fonts
// share one pool of glyph names. Glyph entries refer to that pool by offset, so it is laid out
// first. Errors travel as exceptions to main, which prints them and returns 1.
struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
};

std::istream& operator>>(std::istream& in, Box& box) { return in >> box.left >> box.bottom >> box.right >> box.top; }

struct Glyph {
    // Stays below 0 for a glyph that the font's own encoding does not reach.
    int code = -1;
    int width = 0;
    Box box;
};

struct Font {
    StandardFont source{};
    Box box;
    int capHeight = 0, xHeight = 0, stemV = 0, stemH = 0;
    double italicAngle = 0;
    std::map<std::string, Glyph> glyphs;

    bool is(Flags flag) const { return source.flags & flag; }
};

void readAfm(const std::string& path, Font& font) {
    // Lines are told apart by their first word, and those with other keys are skipped. A key that
    // the file lacks leaves its field at 0.
    std::istringstream afm(readFile(path));
    for (std::string line; std::getline(afm, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "FontBBox") fields >> font.box;
        if (key == "CapHeight") fields >> font.capHeight;
        if (key == "XHeight") fields >> font.xHeight;
        if (key == "ItalicAngle") fields >> font.italicAngle;
        if (key == "C") {  // C 32 ; WX 278 ; N space ; B 0 0 0 0 ;
            Glyph glyph;
            std::string name, _;
            // `_` swallows the semicolons and key letters. In the line above, 32 is the code, then
            // ";" and "WX" go, 278 is the width, ";" and "N" go, "space" is the name, ";" and "B"
            // go, and four zeros make the box.
            fields >> glyph.code >> _ >> _ >> glyph.width >> _ >> _ >> name >> _ >> _ >> glyph.box;
            if (!fields) throw std::runtime_error(std::string(path).append(": cannot read: ").append(line));
            if (name != vern::resources::kNotdef) font.glyphs[name] = glyph;
        }
    }
}

// The AFM files give no stem widths; the encrypted part of the font program does.
void readStems(const std::string& path, Font& font) {
    constexpr std::string_view kStart = "currentfile eexec";
    std::string text = readFile(path);
    // The line break after the keyword is not part of the encrypted data and would upset the
    // decryption, so it goes too.
    text.erase(0, text.find_first_not_of("\r\n ", text.find(kStart) + kStart.size()));
    text = decrypt(text, CipherKey::Eexec);
    auto firstNumberOf = [&](const char* array) {
        // Reads the first element of the array after the key: "/StdVW [84]" gives 84, as stoi
        // stops at the bracket.
        return std::stoi(text.substr(text.find('[', text.find(array)) + 1));
    };
    font.stemV = firstNumberOf("/StdVW");
    font.stemH = firstNumberOf("/StdHW");
}

std::array<int, 256> widthsByCode(const Font& font, int missingWidth) {
    std::array<int, 256> widths;
    // Codes that nothing below assigns keep this width.
    widths.fill(missingWidth);
    if (font.source.name == std::string_view("ZapfDingbats")) std::fill_n(widths.begin(), ' ', 0);
    // Symbolic fonts are laid out by their built-in codes. The others go through the WinAnsi glyph
    // names from 32 up, and a name that the font lacks throws.
    if (font.is(kSymbolic)) {
        for (const auto& [name, glyph] : font.glyphs) {
            if (glyph.code >= 0) widths.at(glyph.code) = glyph.width;
        }
    } else {
        for (size_t code = ' '; code < widths.size(); ++code) {
            widths[code] = font.glyphs.at(vern::resources::kWinAnsiGlyphs[code]).width;
        }
    }
    return widths;
}

void writeFont(std::ostream& out, const Font& font, size_t number) {
    const int missingWidth = font.glyphs.at("space").width;
    const std::array<int, 256> widths = widthsByCode(font, missingWidth);
    int printableWidth = 0;
    for (int code = ' '; code <= '~'; ++code) printableWidth += widths[code];

    // The files give 0 for both ascender and descender.
    const int ascent = font.is(kSymbolic) ? font.box.top : font.glyphs.at("d").box.top;
    // Letters stand in for the missing values: the top of "d" and the bottom of "p". A symbolic
    // font may have neither letter, so its overall box serves.
    const int descent = font.is(kSymbolic) ? font.box.bottom : font.glyphs.at("p").box.bottom;
    const int leading = 0;
    const int maxWidth = *std::max_element(widths.begin(), widths.end());
    const int firstCode = font.is(kFixedPitch) ? 0 : ' ';

    out << "    {\"" << font.source.name << "\", ";
    // The order is that of an aggregate initializer, so it has to match the fields of Base14Font.
    // The box goes out as left, top, right, bottom, unlike in the AFM file. The average is over
    // the 95 codes from 32 to 126, rounded down.
    for (int value : {font.source.flags, font.box.left, font.box.top, font.box.right, font.box.bottom, missingWidth,
                      font.stemV, font.stemH, font.capHeight, font.xHeight, ascent, descent, leading, maxWidth,
                      printableWidth / ('~' - ' ' + 1), static_cast<int>(std::lround(font.italicAngle)), firstCode}) {
        out << value << ", ";
    }
    out << "\n     {";
    for (int width : widths) out << width << ',';
    // The number has to be the font's index in writeTables, which names the glyph arrays by it and
    // makes none for fixed-pitch fonts.
    out << "},\n     " << (font.is(kFixedPitch) ? "{}" : "kGlyphs" + std::to_string(number)) << "},\n";
}

// Writes every glyph name once, and answers where each begins.
std::map<std::string, size_t> writeNamePool(std::ostream& out, const std::vector<Font>& fonts) {
    std::map<std::string, size_t> offsets;
    size_t size = 0;
    out << "constexpr char kGlyphNamePool[] =";
    for (const Font& font : fonts) {
        if (font.is(kFixedPitch)) continue;
        for (const auto& [name, glyph] : font.glyphs) {
            // A name met in an earlier font keeps its offset, and the pool does not grow.
            if (!offsets.emplace(name, size).second) continue;
            // Each name is a literal of its own, so the \0 cannot run into digits at the start of
            // the next name.
            out << "\n    \"" << name << "\\0\"";
            // The terminator counts: "A" at 0 puts "AE" at 2 and the name after that at 5.
            size += name.size() + 1;
        }
    }
    out << ";\n";
    return offsets;
}

void writeTables(std::ostream& out, const std::vector<Font>& fonts) {
    out << "// Written by tools/base14_metrics.cpp.\n";
    const auto nameOffsets = writeNamePool(out, fonts);
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].is(kFixedPitch)) continue;
        out << "constexpr Base14Font::Glyph kGlyphs" << i << "[] = {";
        for (const auto& [name, glyph] : fonts[i].glyphs)
            out << '{' << nameOffsets.at(name) << ',' << glyph.width << "},";
        out << "};\n";
    }
    out << "constexpr Base14Font kFonts[] = {\n";
    for (size_t i = 0; i < fonts.size(); ++i) writeFont(out, fonts[i], i);
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: base14_metrics URW_DIRECTORY OUTPUT");
    std::vector<Font> fonts;
    for (const StandardFont& source : kStandardFonts) {
        // The reference lasts only until the next emplace_back, so the font is completed within
        // this pass.
        Font& font = fonts.emplace_back();
        font.source = source;
        const std::string stem = std::string(argv[1]) + '/' + source.urwName;
        readAfm(stem + ".afm", font);
        readStems(stem + ".t1", font);
    }
    std::ofstream out(argv[2]);
    writeTables(out, fonts);
    // A file that could not be opened shows up here as well, since the stream stays in its failed
    // state.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "base14_metrics: " << error.what() << '\n';
    return 1;
}
