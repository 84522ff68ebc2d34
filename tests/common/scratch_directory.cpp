/*
 * Makes a uniquely named directory under the system's temporary one, points the library's
 * temporary files at it, and undoes both on destruction. Files are read and written in binary
 * mode.
 */
#include "tests/common/scratch_directory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <vern/platform.h>

namespace vern::test {

ScratchDirectory::ScratchDirectory() : path_(std::filesystem::temp_directory_path() / "vern-test-XXXXXX") {
    // mkdtemp overwrites the six X's in place, so path_ holds the real name only after this call.
    if (!mkdtemp(path_.data())) std::abort();
    VernSetTempDirectory(path_.c_str());
}

ScratchDirectory::~ScratchDirectory() {
    VernSetTempDirectory(nullptr);
    std::filesystem::remove_all(path_);
}

std::string ScratchDirectory::write(std::string_view name, std::string_view contents) const {
    const std::filesystem::path file = *this / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string ScratchDirectory::read(std::string_view name) const {
    // A file that cannot be opened reads as an empty string, without an error.
    std::ifstream file(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(path_)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vern::test
