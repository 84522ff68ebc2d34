/*
 * Carries out file operations on POSIX descriptors. Paths pass through nativePath first, so system
 * calls get the spelling found on disk. Transfers hand their own offset to pread or pwrite and
 * loop until done, and a successful removal or rename also has the temporary file code forget the
 * old name.
 */
#include "platform/system/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system/paths.h"
#include "platform/system/temp_files.h"

namespace vern::platform {
namespace {

constexpr mode_t kNewFileMode = 0666;

int openFlags(File::Access access) {
    if (access == File::Access::Read) return O_RDONLY;
    return access == File::Access::Create ? O_RDWR | O_CREAT | O_TRUNC : O_RDWR;
}

bool renameWithoutReplacing(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    // Some file systems do not know the flag.
    return errno == EINVAL && access(to, F_OK) != 0 && rename(from, to) == 0;
}

}  // namespace

// Without O_NONBLOCK, opening a named pipe would wait for a writer. It means nothing to an ordinary file.
File::File(std::string_view path, Access access)
    : descriptor_(open(nativePath(path).c_str(), openFlags(access) | O_CLOEXEC | O_NONBLOCK, kNewFileMode)) {
    struct stat status;
    // Opening a folder for reading succeeds, so it has to be turned away here.
    if (*this && fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        close();
        // Set after close, which may change errno itself.
        errno = EISDIR;
    }
}

File::~File() {
    if (*this) close();
}

std::optional<size_t> File::read(int64_t offset, void* buffer, size_t size) const {
    size_t done = 0;
    while (done < size) {
        const ssize_t count =
            pread(descriptor_, static_cast<char*>(buffer) + done, size - done, offset + static_cast<off_t>(done));
        if (count == 0) break;
        // An interrupted call moved nothing, so it falls through both tests and is tried again.
        if (count < 0 && errno != EINTR) return std::nullopt;
        if (count > 0) done += static_cast<size_t>(count);
    }
    return done;
}

bool File::write(int64_t offset, const void* bytes, size_t size) const {
    size_t done = 0;
    while (done < size) {
        const ssize_t count =
            pwrite(descriptor_, static_cast<const char*>(bytes) + done, size - done, offset + static_cast<off_t>(done));
        // A write of zero bytes counts as failure, or the loop might never end.
        if (count == 0 || (count < 0 && errno != EINTR)) return false;
        if (count > 0) done += static_cast<size_t>(count);
    }
    return true;
}

std::optional<int64_t> File::length() const {
    // This moves the descriptor's position, which does no harm because transfers ignore it.
    const off_t end = lseek(descriptor_, 0, SEEK_END);
    return end < 0 ? std::nullopt : std::optional<int64_t>(end);
}

bool File::setLength(int64_t length) const { return ftruncate(descriptor_, length) == 0; }

bool File::sync() const { return fdatasync(descriptor_) == 0; }

// The descriptor is given up before the result is known, so the destructor will not close the same
// number twice, even after a failure.
bool File::close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

bool pathExists(std::string_view path) { return access(nativePath(path).c_str(), F_OK) == 0; }

bool fileExists(std::string_view path) {
    struct stat status;
    return stat(nativePath(path).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool removeFile(std::string_view path) {
    // Resolved while the file still exists, since nativePath depends on what is on disk;
    // forgetTempFile then gets the very name that was unlinked.
    const std::string native = nativePath(path);
    if (unlink(native.c_str()) != 0) return false;
    forgetTempFile(native);
    return true;
}

bool renameFile(std::string_view from, std::string_view to) {
    const std::string native = nativePath(from);
    if (!renameWithoutReplacing(native.c_str(), nativePath(to).c_str())) return false;
    forgetTempFile(native);
    return true;
}

std::optional<uint64_t> freeSpace(std::string_view path) {
    std::string native = nativePath(path);
    while (!native.empty()) {
        struct statvfs volume;
        if (statvfs(native.c_str(), &volume) == 0) return uint64_t{volume.f_bavail} * volume.f_frsize;
        // Try the parent, keeping its slash so that the root is tried too.
        native.pop_back();
        // From /data/new/a the tries go on to /data/new/, /data/ and /. After the root, rfind
        // finds nothing, npos + 1 is 0, and the empty string ends the loop.
        native.resize(native.rfind('/') + 1);
    }
    return std::nullopt;
}

}  // namespace vern::platform
