/*
 * Reads a shared library whole into memory and collects the names of the functions and data
 * objects that it defines for other programs. exportedNamesOf checks the ELF header, copies out
 * the section headers, then walks each dynamic symbol table together with the string table that
 * its sh_link points to. Offsets come from the file itself, so recordAt, nameAt and contentsOf
 * test them against the span they are given before they read.
 */
#include "tests/hostile/exported_names.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vern::test {
namespace {

std::runtime_error notALibrary(const std::string& library, std::string_view why) {
    return std::runtime_error(library + ": " + std::string(why));
}

// The record of type T at `offset`, copied, so that no alignment is assumed.
template <class T>
T recordAt(std::span<const char> bytes, uint64_t offset) {
    // The subtraction comes after the first test, so it cannot go below zero; adding sizeof(T) to
    // an offset near the top of uint64_t would wrap and pass.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) throw std::out_of_range("past the end of the file");
    T record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    return record;
}

std::string_view nameAt(std::span<const char> strings, uint32_t offset) {
    if (offset >= strings.size()) throw std::out_of_range("name past its table");
    const std::string_view rest(strings.data() + offset, strings.size() - offset);
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos) throw std::out_of_range("unterminated name");
    return rest.substr(0, end);
}

std::span<const char> contentsOf(std::span<const char> bytes, const Elf64_Shdr& section) {
    if (section.sh_offset > bytes.size() || bytes.size() - section.sh_offset < section.sh_size)
        throw std::out_of_range("section past the end of the file");
    return bytes.subspan(section.sh_offset, section.sh_size);
}

}  // namespace

ExportedNames exportedNamesOf(const std::string& library) {
    std::ifstream in(library, std::ios::binary);
    if (!in) throw notALibrary(library, "cannot be read");
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::span<const char> bytes(file);

    const auto header = recordAt<Elf64_Ehdr>(bytes, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw notALibrary(library, "is not a 64-bit ELF file");
    std::vector<Elf64_Shdr> sections;
    for (unsigned index = 0; index < header.e_shnum; ++index)
        sections.push_back(recordAt<Elf64_Shdr>(bytes, header.e_shoff + uint64_t(index) * header.e_shentsize));

    ExportedNames names;
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_DYNSYM) continue;
        if (table.sh_link >= sections.size()) throw notALibrary(library, "has no names for its symbols");
        const std::span<const char> symbols = contentsOf(bytes, table);
        const std::span<const char> strings = contentsOf(bytes, sections[table.sh_link]);
        // Stops where no whole record is left: of 50 bytes, the 24-byte symbols at 0 and 24 are
        // read and the last 2 bytes are not.
        for (uint64_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.size(); offset += sizeof(Elf64_Sym)) {
            const auto symbol = recordAt<Elf64_Sym>(symbols, offset);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            const bool visible = binding == STB_GLOBAL || binding == STB_WEAK;
            // An undefined symbol is one that the library needs from elsewhere, and a local one is
            // not offered to other programs.
            if (!visible || symbol.st_shndx == SHN_UNDEF) continue;
            const std::string name(nameAt(strings, symbol.st_name));
            switch (ELF64_ST_TYPE(symbol.st_info)) {
            case STT_FUNC: names.functions.insert(name); break;
            case STT_OBJECT: names.data.insert(name); break;
            default: break;
            }
        }
    }
    // With no section headers, e_shnum is 0 and the loops find nothing, which ends here rather
    // than in an empty answer.
    if (names.functions.empty()) throw notALibrary(library, "exports no function");
    return names;
}

}  // namespace vern::test
