// The DejaVu and Liberation fonts of this machine, and ways to tamper with copies of them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/common/scratch_directory.h"

namespace vern::test {

// `name` is the file's, without its extension: "DejaVuSans", "LiberationSerif-Bold".
std::string trueTypePath(std::string_view name);
std::string readTrueTypeFont(std::string_view name);

// Where a table's entry is in the program's directory, and where the table itself is.
size_t tableEntry(std::string_view program, std::string_view tag);
size_t tableOffset(std::string_view program, std::string_view tag);

// While it lives, these fonts are the only ones installed.
class InstalledFonts : public ScratchDirectory {
public:
    InstalledFonts(std::initializer_list<std::string_view> names);
    ~InstalledFonts();
};

}  // namespace vern::test
