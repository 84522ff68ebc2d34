// Type 1 font programs to test with: the installed URW fonts, and fonts that t1asm makes from text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fontengine/loaded_font.h"

namespace vern::test {

// "NimbusRoman-Regular" and the 34 others, sorted.
std::vector<std::string> urwFontNames();

// The font's program, or with ".afm" its metrics.
std::string readUrwFont(std::string_view name, std::string_view extension = ".t1");

// The same for a file of the library's own font directory.
std::string readLibraryFont(std::string_view file);

// How t1asm writes the eexec section: as bytes, or as two hexadecimal digits a byte, in lines.
enum class EexecForm { Binary, Hexadecimal };

// What t1asm makes of a font in its own notation, without segment headers.
std::string assembleFont(std::string_view text, EexecForm form = EexecForm::Binary);

// The parts of a font, in the notation of t1asm.
struct FontSource {
    std::string fontEntries = "/Encoding StandardEncoding def";
    std::string privateEntries = "";
    std::vector<std::string> subrs = {};  // the text between the braces
    std::vector<std::pair<std::string, std::string>> glyphs = {{".notdef", "0 500 hsbw endchar"}};

    // The program, without segment headers.
    std::string assemble(EexecForm form = EexecForm::Binary) const;
};

// The program as a PFB file of one segment.
std::string asFontFile(std::string_view program);

// What t1disasm makes of a program.
std::string disassembleFont(std::string_view program);

// StandardEncoding is shown through its own codes. Throws when the font does not load.
fontengine::LoadedFont loadFont(std::string_view program);

}  // namespace vern::test
