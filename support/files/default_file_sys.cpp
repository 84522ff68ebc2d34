// The library's own file system, over the files of the platform layer.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/system/file.h"
#include "platform/system/paths.h"
#include "platform/system/temp_files.h"
#include "support/atoms/atoms.h"
#include "support/bytes.h"
#include "support/files/errors.h"
#include "support/files/files.h"
#include "support/files/path_strings.h"
#include "support/memory/owned.h"

namespace vern {
namespace {

using Access = platform::File::Access;

constexpr KSErrorCode kFailed = codeOf(FileError::General);
// Lets the caller of rename tell that the move itself was not made, as opposed to a failure to
// close the file.
constexpr KSErrorCode kRenameFailed = UINT32_MAX;
constexpr unsigned kSystemErrorSeverity = 4;
constexpr uint32_t kUnknownSpace = UINT32_MAX;

// What a KSMDFile of this file system points to. Keeping the position here saves a system call for each seek.
struct Handle {
    platform::File file;
    // Stays between 0 and INT32_MAX: setPos refuses negative values, and reachableBytes limits how
    // far a transfer can advance it.
    int32_t position = 0;
};

// A rename that could not open the file again leaves the handle 0, with which every procedure fails.
Handle* handleOf(KSMDFile mdFile) { return static_cast<Handle*>(mdFile); }

// Takes errno as it stands, so it must be called before anything else can change it. An errno of 2
// gives 0x400D0002.
KSErrorCode systemError() { return makeErrorCode(kSystemErrorSeverity, ErrorSystem::OperatingSystem, errno); }

KSErrorCode open(KSPathName path, KSFileMode mode, KSMDFile* mdFile) {
    if (!mdFile) return kFailed;
    *mdFile = nullptr;
    // The mode must be exactly KSFileModeRead or include writing or creating.
    if (!path || !(mode == KSFileModeRead || (mode & (KSFileModeWrite | KSFileModeCreate)))) return kFailed;
    // Creating is tested first, so a mode that has both bits creates.
    const Access access = mode & KSFileModeCreate  ? Access::Create
                          : mode & KSFileModeWrite ? Access::ReadWrite
                                                   : Access::Read;
    // Making the handle can raise, and a host may call this directly, so the exception must be
    // turned into a delivered code here.
    return entry([&] {
        Owned<Handle> handle = make<Handle>();
        handle->file = platform::File(pathText(path), access);
        // The code is formed before the Owned handle is destroyed, so that cleanup cannot alter
        // the errno it reports.
        if (!handle->file) return systemError();
        *mdFile = handle.release();
        return KSErrorCode{0};
    });
}

KSErrorCode close(KSMDFile mdFile) {
    // Takes ownership, so the handle is freed even when closing the file fails. It must not be
    // used afterwards.
    const Owned<Handle> handle(handleOf(mdFile));
    return handle && handle->file.close() ? 0 : kFailed;
}

KSErrorCode flush(KSMDFile mdFile) {
    if (Handle* handle = handleOf(mdFile)) handle->file.sync();
    return 0;
}

// Only the remembered position changes. The file is not touched, and a position past its end is
// accepted.
KSErrorCode setPos(KSMDFile mdFile, int32_t position) {
    Handle* handle = handleOf(mdFile);
    if (!handle || position < 0) return kFailed;
    handle->position = position;
    return 0;
}

KSErrorCode getPos(KSMDFile mdFile, int32_t* position) {
    const Handle* handle = handleOf(mdFile);
    if (!handle || !position) return kFailed;
    *position = handle->position;
    return 0;
}

KSErrorCode setEOF(KSMDFile mdFile, int32_t length) {
    // setPos comes first because it refuses a null handle and a negative length, which the second
    // call relies on. It also leaves the position at the new end.
    return setPos(mdFile, length) == 0 && handleOf(mdFile)->file.setLength(length) ? 0 : kFailed;
}

KSErrorCode getEOF(KSMDFile mdFile, int32_t* length) {
    const Handle* handle = handleOf(mdFile);
    if (!handle || !length) return kFailed;
    const std::optional<int64_t> end = handle->file.length();
    // A length that does not fit the result is a failure, not a truncated number.
    if (!end || *end > INT32_MAX) return kFailed;
    *length = static_cast<int32_t>(*end);
    return 0;
}

// As many of the bytes as lie within the 2 GB that a position can express.
size_t reachableBytes(const Handle& handle, int32_t itemSize, int32_t count) {
    // The product is taken in 64 bits, so it cannot overflow, and a negative one becomes 0. At
    // position 2,147,483,000, ten items of 100 bytes are cut from 1,000 bytes to the 647 that are
    // left.
    return static_cast<size_t>(std::clamp<int64_t>(int64_t{itemSize} * count, 0, INT32_MAX - handle.position));
}

// An empty `transferred` means failure: the error is set, the position stays and the answer is 0.
// Otherwise the answer counts bytes, not items.
int32_t advance(Handle* handle, std::optional<size_t> transferred, KSErrorCode* error) {
    *error = transferred ? 0 : codeOf(FileError::TransferFailed);
    const auto count = static_cast<int32_t>(transferred.value_or(0));
    if (handle) handle->position += count;
    return count;
}

int32_t read(void* buffer, int32_t itemSize, int32_t count, KSMDFile mdFile, KSErrorCode* error) {
    if (!error) return 0;
    Handle* handle = handleOf(mdFile);
    if (!handle) return advance(nullptr, std::nullopt, error);
    return advance(handle, handle->file.read(handle->position, buffer, reachableBytes(*handle, itemSize, count)),
                   error);
}

int32_t write(const void* buffer, int32_t itemSize, int32_t count, KSMDFile mdFile, KSErrorCode* error) {
    if (!error) return 0;
    Handle* handle = handleOf(mdFile);
    if (!handle) return advance(nullptr, std::nullopt, error);
    const size_t size = reachableBytes(*handle, itemSize, count);
    // The platform's write tells only whether it succeeded, so success is reported as the whole
    // size, after any cut made by reachableBytes.
    return advance(handle, handle->file.write(handle->position, buffer, size) ? std::optional(size) : std::nullopt,
                   error);
}

KSErrorCode remove(KSPathName path) {
    if (!path) return kFailed;
    return platform::removeFile(pathText(path)) ? 0 : systemError();
}

// The file whose name it has afterwards, open to be read, where it was read before. The file layer remembers the
// position and seeks only when it changes, so a handle that began again at 0 would read the wrong bytes.
KSErrorCode reopen(KSPathName path, int32_t position, KSMDFile* mdFile) {
    const KSErrorCode error = open(path, KSFileModeRead, mdFile);
    if (error == 0) handleOf(*mdFile)->position = position;
    return error;
}

// The file is closed before it is moved and opened again, which also makes it read-only. Whatever fails, the handle
// that was passed is gone.
KSErrorCode rename(KSMDFile* mdFile, KSPathName oldPath, KSPathName newPath) {
    if (!mdFile) return kFailed;
    const Handle* handle = handleOf(*mdFile);
    // Copied now, because close frees the handle before the file is opened again.
    const int32_t position = handle ? handle->position : 0;
    // The caller's handle is cleared before the close, so no return from here leaves it dangling.
    // The file is closed even when newPath is null.
    if (close(std::exchange(*mdFile, nullptr)) != 0 || !newPath) return kFailed;
    if (!oldPath || !platform::renameFile(pathText(oldPath), pathText(newPath))) {
        // The file still has its old name, so it is opened again under that. The answer is
        // kRenameFailed either way, and *mdFile is null if the opening failed too.
        if (oldPath) reopen(oldPath, position, mdFile);
        return kRenameFailed;
    }
    return reopen(newPath, position, mdFile);
}

KSBool isSameFile(KSMDFile, KSPathName path, KSPathName otherPath) {
    // Compares the texts of the paths byte for byte. The open file plays no part.
    return path && otherPath && std::strcmp(pathText(path), pathText(otherPath)) == 0;
}

KSErrorCode getNameFromPath(KSPathName path, char* buffer, int32_t size) {
    if (!path) return kFailed;
    const std::string_view text = pathText(path);
    copyToBuffer(text.substr(folderOf(text).size()), buffer, size);
    return 0;
}

KSPathName getTempPathName(KSPathName sibling) {
    const std::string path =
        sibling ? platform::createUniqueFile(folderOf(pathText(sibling))) : platform::createTempFile("Kest");
    if (path.empty()) return nullptr;
    char* copy = KSallocstrcpy(path.c_str());
    // The file exists by now, and without the copy nobody would learn its name, so it is removed
    // again.
    if (!copy) platform::removeFile(path);
    return asPathName(copy);
}

KSPathName copyPathName(KSPathName path) { return path ? asPathName(KSallocstrcpy(pathText(path))) : nullptr; }

// Paths given out here are heap texts that the caller owns, and this is how they are given back.
void releasePathName(KSPathName path) { KSfree(path); }

char* toDIPath(KSPathName path, KSPathName relativeTo) {
    return path ? newText([&] { return diPathFromPath(pathText(path), pathText(relativeTo)); }) : nullptr;
}

KSPathName fromDIPath(const char* diPath, KSPathName relativeTo) {
    if (!diPath) return nullptr;
    char* path = newText([&] { return pathFromDIPath(diPath, pathText(relativeTo)); });
    // A path that leads to nothing is answered as null. The exchange clears `path` before the text
    // is freed, so the freed pointer is not returned.
    if (path && !platform::pathExists(path)) KSfree(std::exchange(path, nullptr));
    return asPathName(path);
}

KSAtom getFileSysName() { return "DOS"_atom; }

uint32_t getStorageFreeSpace(KSPathName path) {
    if (!path) return kUnknownSpace;
    // Larger amounts are held at UINT32_MAX instead of wrapping: 5 GB would otherwise come out as
    // 1 GB. That value is also the answer when the space is unknown.
    return static_cast<uint32_t>(
        std::min<uint64_t>(platform::freeSpace(pathText(path)).value_or(kUnknownSpace), kUnknownSpace));
}

KSFileSysRec gDefaultFileSys = {
    .size = sizeof(KSFileSysRec),
    .open = open,
    .close = close,
    .flush = flush,
    .setPos = setPos,
    .getPos = getPos,
    .setEOF = setEOF,
    .getEOF = getEOF,
    .read = read,
    .write = write,
    .remove = remove,
    .rename = rename,
    .isSameFile = isSameFile,
    .getNameFromPath = getNameFromPath,
    .getTempPathName = getTempPathName,
    .copyPathName = copyPathName,
    .diPathFromPath = toDIPath,
    .pathFromDIPath = fromDIPath,
    .releasePathName = releasePathName,
    .getFileSysName = getFileSysName,
    .getStorageFreeSpace = getStorageFreeSpace,
};

}  // namespace
}  // namespace vern

// The record has static storage: each call answers the same pointer, and it is not to be freed.
KSFileSys KSGetDefaultFileSys(void) { return &vern::gDefaultFileSys; }

KSPathName KSPathFromPlatformPath(const char* platformPath) {
    using namespace vern;
    if (!platformPath) return nullptr;
    // An empty path, or one with a drive letter, is copied as it is. Others go through fullPath.
    const bool unchanged = *platformPath == '\0' || platform::hasDriveLetter(platformPath);
    return asPathName(
        newText([&] { return unchanged ? std::string(platformPath) : platform::fullPath(platformPath); }));
}
