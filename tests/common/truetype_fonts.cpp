/*
 * Reads installed TrueType fonts, finds tables in their bytes, and can narrow the library's view
 * of installed fonts to a directory of symbolic links.
 */
#include "tests/common/truetype_fonts.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <vern/platform.h>

#include "platform/gdi/fonts/installed_faces.h"

namespace vern::test {

std::string trueTypePath(std::string_view name) {
    const std::string folder = name.starts_with("DejaVu") ? "dejavu/" : "liberation/";
    return "/usr/share/fonts/truetype/" + folder + std::string(name) + ".ttf";
}

std::string readTrueTypeFont(std::string_view name) {
    std::ostringstream bytes;
    // Inserting a stream buffer that yields no bytes sets the fail bit, so a missing file throws
    // here.
    if (!(bytes << std::ifstream(trueTypePath(name)).rdbuf())) throw std::runtime_error("no " + trueTypePath(name));
    return bytes.str();
}

size_t tableEntry(std::string_view program, std::string_view tag) { return program.find(tag); }

size_t tableOffset(std::string_view program, std::string_view tag) {
    size_t offset = 0;
    // An entry holds tag, checksum, offset and length, four bytes each, so the offset starts 8
    // bytes in. It is big-endian: 00 00 01 2C gives 300.
    for (const char byte : program.substr(tableEntry(program, tag) + 8, 4)) offset = offset << 8 | uint8_t(byte);
    return offset;
}

InstalledFonts::InstalledFonts(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (symlink(trueTypePath(name).c_str(), (*this / (std::string(name) + ".ttf")).c_str()) != 0)
            throw std::runtime_error("cannot install a font");
    }
    const char* directory = path().c_str();
    VernSetTrueTypeDirectories(&directory, 1);
    gdi::forgetInstalledFaces();
}

InstalledFonts::~InstalledFonts() {
    // This runs before the base class removes the directory, so the library stops using it first.
    VernSetTrueTypeDirectories(nullptr, 0);
    gdi::forgetInstalledFaces();
}

}  // namespace vern::test
