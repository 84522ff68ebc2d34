/*
 * Supplies Type 1 programs as plain bytes, without PFB segment headers, from installed fonts, the
 * library's font directory or text given to t1asm. Whatever the source, programIn strips the
 * headers if there are any. The way back adds them: asFontFile and disassembleFont wrap a program
 * in segments again. The outside tools run through filterThrough, which passes data in scratch
 * files.
 */
#include "tests/common/type1_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "fontengine/font_loader.h"
#include "platform/system/directories.h"
#include "platform/system/paths.h"
#include "resources/glyph_lists.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

std::string filterThrough(const std::string& tool, std::string_view input) {
    const ScratchDirectory scratch;
    // The tool stands outside the quotes because it may carry options, as "t1asm --pfb" does.
    const std::string command = tool + " '" + scratch.write("in", input) + "' '" + scratch / "out" + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error(tool + " failed");
    return scratch.read("out");
}

// Each segment of a PFB file follows the byte 128, its kind and its little-endian length.
std::string segment(char kind, std::string_view contents) {
    std::string bytes = {'\x80', kind};
    // The lowest byte goes first: a length of 300, or 0x12C, becomes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += char(contents.size() >> shift);
    return bytes.append(contents);
}

std::string withoutSegmentHeaders(std::string_view file) {
    constexpr size_t kHeaderSize = 6;
    std::string program;
    // The end marker, 128 and 3, has only two bytes and no length, so it is too short for another
    // round and is dropped.
    while (file.size() > kHeaderSize) {
        size_t length = 0;
        // Goes from byte 5 down to byte 2, highest first, so 2C 01 00 00 gives 300 again.
        for (size_t i = kHeaderSize - 1; i >= 2; --i) length = length << 8 | uint8_t(file[i]);
        program += file.substr(kHeaderSize, length);
        file.remove_prefix(kHeaderSize + length);
    }
    return program;
}

// A PFB file begins with the header of a segment, and a PFA file has none.
std::string programIn(const std::string& file) { return file.starts_with('\x80') ? withoutSegmentHeaders(file) : file; }

std::string readFont(const std::string& path) {
    std::ostringstream contents;
    contents << std::ifstream(path).rdbuf();
    return programIn(contents.str());
}

}  // namespace

std::vector<std::string> urwFontNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(URW_DIRECTORY)) {
        // The stem has no extension, which is the form of name that readUrwFont takes.
        if (entry.path().extension() == ".t1") names.push_back(entry.path().stem());
    }
    std::ranges::sort(names);
    return names;
}

std::string readUrwFont(std::string_view name, std::string_view extension) {
    // Metrics are text and do not begin with byte 128, so readFont returns them unchanged.
    return readFont(std::string(URW_DIRECTORY "/").append(name).append(extension));
}

std::string readLibraryFont(std::string_view file) {
    return readFont(platform::nativePath(platform::joinPath(platform::fontDirectory(), file)));
}

std::string assembleFont(std::string_view text, EexecForm form) {
    // The --pfb output comes in segments, which programIn joins; the --pfa output has none and
    // passes through.
    return programIn(filterThrough(form == EexecForm::Binary ? "t1asm --pfb" : "t1asm --pfa", text));
}

std::string FontSource::assemble(EexecForm form) const {
    std::ostringstream text;
    text << "%!FontType1-1.1: Test 1.0\n12 dict begin\n/FontName /Test def\n/FontType 1 def\n"
         << "/FontMatrix [0.001 0 0 0.001 0 0] def\n/FontBBox {-100 -250 1000 900} def\n"
         << fontEntries << "\ncurrentdict end\ncurrentfile eexec\ndup /Private 16 dict dup begin\n"
         << "/RD {string currentfile exch readstring pop} executeonly def\n"
         << "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n"
         << privateEntries << "\n/Subrs " << subrs.size() << " array\n";
    // A subroutine's number is its position in subrs, so inserting one renumbers those after it,
    // and calls to them in the programs must follow.
    for (size_t i = 0; i < subrs.size(); ++i) text << "dup " << i << " {\n" << subrs[i] << "\n} NP\n";
    text << "ND\n2 index /CharStrings " << glyphs.size() << " dict dup begin\n";
    for (const auto& [name, program] : glyphs) text << '/' << name << " {\n" << program << "\n} ND\n";
    text << "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n"
         << "mark currentfile closefile\ncleartomark\n";
    return assembleFont(text.str(), form);
}

// One segment of kind 1 holds everything, the encrypted part too, and the end marker follows.
std::string asFontFile(std::string_view program) { return segment(1, program) + "\x80\x03"; }

// Without segments t1disasm guesses where the eexec section ends, and for some fonts too early.
std::string disassembleFont(std::string_view program) {
    // The sizeof counts the terminating zero, so 6 is added: five letters and the one white space
    // character after them. The encrypted bytes start right there.
    const size_t cipher = program.find("eexec") + sizeof "eexec";
    return filterThrough("t1disasm",
                         segment(1, program.substr(0, cipher)) + segment(2, program.substr(cipher)) + "\x80\x03");
}

fontengine::LoadedFont loadFont(std::string_view program) {
    fontengine::FontLoader loader;
    loader.setStandardNames(fontengine::StandardNames(resources::kStandardGlyphs));
    return loader.loadFontProgram(asBytes(program)).value();
}

}  // namespace vern::test
