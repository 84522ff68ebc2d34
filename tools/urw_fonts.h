// The URW fonts, from which the generators take the glyphs and the metrics of the fourteen standard fonts.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vern::tools {

// As in a font descriptor.
enum Flags { kFixedPitch = 0x1, kSerif = 0x2, kSymbolic = 0x4, kNonsymbolic = 0x20, kItalic = 0x40 };

struct StandardFont {
    const char* name;
    const char* urwName;
    int flags;
};

inline constexpr int kMono = kFixedPitch | kSerif | kNonsymbolic, kSans = kNonsymbolic, kRoman = kSerif | kNonsymbolic;
inline constexpr StandardFont kStandardFonts[] = {
    {"Courier", "NimbusMonoPS-Regular", kMono},     {"Courier-Oblique", "NimbusMonoPS-Italic", kMono | kItalic},
    {"Courier-Bold", "NimbusMonoPS-Bold", kMono},   {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", kMono | kItalic},
    {"Helvetica", "NimbusSans-Regular", kSans},     {"Helvetica-Oblique", "NimbusSans-Italic", kSans | kItalic},
    {"Helvetica-Bold", "NimbusSans-Bold", kSans},   {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", kSans | kItalic},
    {"Times-Roman", "NimbusRoman-Regular", kRoman}, {"Times-Italic", "NimbusRoman-Italic", kRoman | kItalic},
    {"Times-Bold", "NimbusRoman-Bold", kRoman},     {"Times-BoldItalic", "NimbusRoman-BoldItalic", kRoman | kItalic},
    {"Symbol", "StandardSymbolsPS", kSymbolic},     {"ZapfDingbats", "D050000L", kSymbolic},
};

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path + " (is fonts-urw-base35 installed?)");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The cipher of the Type 1 format. Plain text begins with kLeadLength bytes that mean nothing.
enum class CipherKey : uint16_t { Eexec = 55665, CharString = 4330 };
inline constexpr size_t kLeadLength = 4;

constexpr uint16_t nextKey(uint16_t key, uint8_t cipher) { return uint16_t((cipher + key) * 52845u + 22719u); }

inline std::string decrypt(std::string_view cipher, CipherKey firstKey) {
    std::string plain;
    auto key = uint16_t(firstKey);
    for (const char c : cipher) {
        plain += char(c ^ key >> 8);
        key = nextKey(key, c);
    }
    return plain.substr(kLeadLength);
}

inline std::string encrypt(std::string_view plain, CipherKey firstKey) {
    // Zeros encrypt to something that no interpreter can take for hexadecimal text.
    std::string text = std::string(kLeadLength, '\0').append(plain);
    auto key = uint16_t(firstKey);
    for (char& c : text) {
        c = char(c ^ key >> 8);
        key = nextKey(key, c);
    }
    return text;
}

}  // namespace vern::tools
