#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vern::test {

// A new directory that goes, with all in it, at the end of the scope. Meanwhile the library's temporary files are
// made in it, so `names()` shows any that were left behind.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;

    // POSIX paths, which the default file system takes as well.
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Makes the file, and the folders in its name, and answers its path.
    std::string write(std::string_view name, std::string_view contents) const;
    std::string read(std::string_view name) const;
    // Sorted.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

}  // namespace vern::test
