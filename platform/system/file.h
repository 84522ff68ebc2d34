// Files on disk, named by the paths of paths.h. After a failure `errno` says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace vern::platform {

// An open file. It has no position: every transfer names its own.
class File {
public:
    enum class Access { Read, ReadWrite, Create };

    File() = default;
    explicit File(int descriptor) : descriptor_(descriptor) {}
    File(std::string_view path, Access access);
    File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    File& operator=(File other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~File();

    explicit operator bool() const { return descriptor_ >= 0; }

    // The number of bytes read, which is less than `size` only at the end of the file.
    std::optional<size_t> read(int64_t offset, void* buffer, size_t size) const;
    bool write(int64_t offset, const void* bytes, size_t size) const;
    std::optional<int64_t> length() const;
    bool setLength(int64_t length) const;
    bool sync() const;
    bool close();

private:
    int descriptor_ = -1;
};

// A file or a folder.
bool pathExists(std::string_view path);
bool fileExists(std::string_view path);
bool removeFile(std::string_view path);
// Never replaces another file.
bool renameFile(std::string_view from, std::string_view to);
// The bytes free on the volume that holds the path, or would hold it.
std::optional<uint64_t> freeSpace(std::string_view path);

}  // namespace vern::platform
