// The names that a shared library gives to the programs linked with it, read from its dynamic symbol table.
#pragma once

#include <set>
#include <string>

namespace vern::test {

struct ExportedNames {
    std::set<std::string> functions;
    std::set<std::string> data;
};

// Raises std::runtime_error for a file that is not a 64-bit ELF library of this machine's byte order.
ExportedNames exportedNamesOf(const std::string& library);

}  // namespace vern::test
