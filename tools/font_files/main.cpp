// Makes the library's font directory from the URW fonts: the fourteen standard fonts and the two substitution fonts.
//
//     font_files URW_PFB_DIRECTORY FONT_DIRECTORY

#include <iostream>

#include "fonts/type1/built_in_fonts.h"
#include "tools/font_files/substitution_font.h"
#include "tools/urw_fonts.h"

namespace {

using namespace vern::fonts;
using namespace vern::tools;

struct Substitution {
    const char* name;
    const char* urwName;
    Typeface typeface;
};

// The narrow bold masters are less narrow than the light ones, or their counters would close.
constexpr Substitution kSubstitutions[] = {
    {kSansSubstitutionFont,
     "NimbusSans-Regular",
     {.stem = 84,
      .bar = 78,
      .xHeight = 524,
      .capHeight = 729,
      .barGain = 0.7,
      .masters = {{{50, 0.7}, {160, 0.85}, {50, 1.3}, {160, 1.3}}}}},
    {kSerifSubstitutionFont,
     "NimbusRoman-Regular",
     {.stem = 84,
      .bar = 38,
      .xHeight = 450,
      .capHeight = 662,
      .barGain = 0,
      .masters = {{{50, 0.7}, {160, 0.95}, {50, 1.3}, {160, 1.3}}}}},
};

std::string baseNameOf(std::string_view fontName) {
    for (const BuiltInFont& font : kBuiltInFonts) {
        if (font.name == fontName) return std::string(font.baseName);
    }
    throw std::runtime_error("the library has no file name for " + std::string(fontName));
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << contents).flush()) throw std::runtime_error("cannot write " + path);
}

// Printing sends the file as it is and then asks for the standard name, so the font must define itself under that.
FontProgram renamed(FontProgram program, const StandardFont& font) {
    for (const std::string prefix : {": ", "/FontName /"}) {
        const std::string old = prefix + font.urwName;
        program.clearText.replace(program.clearText.find(old), old.size(), prefix + font.name);
    }
    return program;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: font_files URW_PFB_DIRECTORY FONT_DIRECTORY");
    const std::string from = argv[1], to = argv[2];
    const auto source = [&](const char* urwName) { return readPfb(readFile(from + '/' + urwName + ".pfb")); };

    for (const StandardFont& font : kStandardFonts)
        writeFile(to + '/' + baseNameOf(font.name) + ".pfb", pfbOf(renamed(source(font.urwName), font)));
    for (const auto& [name, urwName, typeface] : kSubstitutions) {
        const SubstitutionFont font(name, source(urwName), typeface);
        writeFile(to + '/' + baseNameOf(name) + ".pfb", pfbOf(font.program()));
        writeFile(to + "/PFM/" + baseNameOf(name) + ".mmm", font.metrics());
    }
    return 0;
} catch (const std::exception& error) {
    std::cerr << "font_files: " << error.what() << '\n';
    return 1;
}
