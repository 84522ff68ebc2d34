// The life of a file: opening, reopening and closing, and finding it among those that are open.
#include "support/files/open_file.h"

#include <algorithm>

#include "support/scope.h"

namespace vern {
namespace {

constexpr size_t kFirstListCapacity = 12;

KSErrorCode closeHandle(KSFileRec& file) {
    // The flag falls before the host is called, so a close from inside the host's own `close`
    // finds no handle and answers 0 instead of closing twice.
    if (!std::exchange(file.hasHandle, false)) return 0;
    const ScopeExit afterwards([&] { file.mdFile = nullptr; });
    return callHost(file.fileSys->close, file.mdFile);
}

// Opens the record's path. When that fails, or raises, the record has no handle.
KSErrorCode openHandle(KSFileRec& file, KSFileMode mode) {
    file.delivery.reset();
    file.position = 0;
    // Overwrites `mdFile`, so an earlier handle must have been closed by now. On failure
    // `hasHandle` is still false, but the position and the delivery are already reset.
    if (const KSErrorCode error = callHost(file.fileSys->open, file.path.get(), mode, &file.mdFile)) return error;
    file.hasHandle = true;

    const bool progressive = optionalProc(file.fileSys, &KSFileSysRec::mreadRequest);
    // A true answer from `caught` means that there was no memory for the delivery. The handle
    // counts as open by then, which closeHandle needs in order to give it back.
    if (progressive && caught([&] { file.delivery = make<Delivery>(); })) {
        closeHandle(file);
        return codeOf(GeneralError::Exhausted);
    }
    // Opening it again in the same mode must not empty it.
    file.mode = mode & ~KSFileModeCreate;
    return 0;
}

KSErrorCode reopen(KSFileRec& file, KSFileMode mode) {
    closeHandle(file);
    const KSErrorCode error = openHandle(file, mode);
    // `file.mode` is still the earlier mode, since openHandle changes it only on success. The
    // first error is answered even if this attempt works: the file is then usable, but at position
    // 0 and with nothing cached.
    if (error != 0) openHandle(file, file.mode);
    return error;
}

void remember(KSFileRec& file) {
    Vector<KSFile>& files = fileLayer().openFiles;
    // The list must not be growing when a memory callback runs: that of the disk cache opens a file.
    if (files.size() == files.capacity()) {
        Vector<KSFile> larger;
        // Gives room for 12 files, then 36, then 84. The entries are copied after the memory is
        // there, so a 13th file opened by a callback during the reservation is carried over as
        // well.
        larger.reserve(2 * files.size() + kFirstListCapacity);
        larger.assign(files.begin(), files.end());
        files.swap(larger);
    }
    files.push_back(&file);
}

// Gives up the hold that an open file has on its record.
void forget(KSFileRec& file) {
    // Keeps the record until the end of this function. With no other hold the count goes 1, 2, 1
    // and then 0, which destroys it; with an operation still running it ends at 1, and that
    // operation's hold destroys it later.
    const FileHold hold(file);
    --file.holds;
    std::erase(fileLayer().openFiles, &file);
    file.delivery.reset();
    file.path.reset();
}

OwnedPath copyPath(KSFileSys fileSys, KSPathName path) {
    OwnedPath copy(KSFileSysCopyPathName(fileSys, path), {fileSys});
    // Null is a valid path and may have a null copy. Only a null copy of a real path counts as
    // exhausted memory.
    if (path && !copy) raise(GeneralError::Exhausted);
    return copy;
}

// The host runs inside `matches`, and may open and close files.
template <class Predicate>
KSFile findOpenFile(KSFileSys fileSys, Predicate matches) {
    const Vector<KSFile>& files = fileLayer().openFiles;
    // Goes by index because a file opened inside `matches` can move the list's storage, which
    // would invalidate iterators.
    for (size_t i = 0; i < files.size(); ++i) {
        KSFile file = files[i];
        if (file->fileSys == fileSys && matches(file)) return file;
    }
    return nullptr;
}

}  // namespace

FileLayer& fileLayer() {
    static FileLayer layer;
    return layer;
}

void stopFiles() {
    FileLayer& layer = fileLayer();
    while (!layer.openFiles.empty()) {
        // Closing takes the file off the list even when the host's `close` fails or raises, which
        // is what ends this loop. The latest file goes first, with its transfers stopped before it
        // is closed.
        const OwnedFile file(layer.openFiles.back());
        caught([&] { KSFileStopIO(file.get()); });
    }
    // The count of waiting reads survives, because each read still waiting takes itself off it on
    // the way out. Reset to 0 with one read waiting, it would end at -1.
    layer = {.waitingReads = layer.waitingReads};
}

// Drops only the pointers. The records keep their holds, and closing one later works as usual, as
// `forget` then finds nothing to erase.
void KSFileResetOpenFileList() { fileLayer().openFiles.clear(); }

void FileCloser::operator()(KSFile file) const noexcept {
    caught([&] { remove ? KSFileCloseRemove(file) : KSFileClose(file); });
}

OwnedFile openFile(KSFileSys fileSys, KSPathName path, KSFileMode mode) {
    KSFile file = nullptr;
    // On failure `file` is still null, so there is nothing to close when this raises.
    raiseIfError(KSFileSysOpenFile(fileSys, path, mode, &file));
    return OwnedFile(file);
}

}  // namespace vern

using namespace vern;

KSErrorCode KSFileSysOpenFile(KSFileSys fileSys, KSPathName path, KSFileMode mode, KSFile* file) {
    return entry([&] {
        required(file) = nullptr;
        // Owned from the start: an error or a raise further down goes through KSFileClose, which
        // copes with a record that has no handle or is not yet listed.
        OwnedFile opened(make<KSFileRec>().release());
        // The default is resolved once, here, since files are later compared by the address of
        // their file system.
        opened->fileSys = orDefault(fileSys);
        opened->path = copyPath(opened->fileSys, path);
        // Listed before it is opened, so that a failure to grow the list leaves no host handle
        // behind.
        remember(*opened);
        const KSErrorCode error = openHandle(*opened, mode);
        if (error == 0) *file = opened.release();
        return error;
    });
}

KSErrorCode KSFileReopen(KSFile file, KSFileMode mode) {
    return entry([&] { return reopen(required(file), mode); });
}

KSErrorCode KSFileReopen_OLD(KSFile file, KSFileMode mode) {
    return entry([&] {
        required(file);
        KSMDFile probe = nullptr;
        // Tries the path with a second handle while the file is still open. If that fails, the
        // file keeps its handle, position and delivery, whereas KSFileReopen has closed it by the
        // time it learns of an error.
        const KSErrorCode error = callHost(file->fileSys->open, file->path.get(), KSFileMode{KSFileModeRead}, &probe);
        if (error != 0) return error;
        callHost(file->fileSys->close, probe);
        return reopen(*file, mode);
    });
}

KSErrorCode KSFileClose(KSFile file) {
    return entry([&] {
        required(file);
        // The record is given up whatever the host answers, so after an error the caller can
        // neither try again nor use the file.
        const ScopeExit evenIfItRaises([&] { forget(*file); });
        return closeHandle(*file);
    });
}

KSErrorCode KSFileCloseRemove(KSFile file) {
    return entry([&] {
        KSFileSys fileSys = required(file).fileSys;
        // Taken out of the record beforehand, as closing releases the path and may destroy the
        // record. The file system is copied for the same reason.
        const OwnedPath path = std::move(file->path);
        KSErrorCode error = 0;
        const bool raised = caught([&] {
            error = KSFileClose(file);
            if (error == 0) error = KSFileSysRemove(fileSys, path.get());
        });
        // An error code from closing or removing is passed on as it is; only something raised
        // becomes CloseRemoveFailed.
        return raised ? codeOf(FileError::CloseRemoveFailed) : error;
    });
}

KSErrorCode KSFileRename(KSFile file, KSPathName newPath) {
    return entry([&] {
        if (!required(file).hasHandle) return codeOf(FileError::InvalidFile);
        // Copied before the host renames anything, so running out of memory leaves both the file
        // and the record under the old name.
        OwnedPath renamed = copyPath(file->fileSys, newPath);
        // Gets the address of the handle, so the host may put another one in its place.
        const KSErrorCode error = callHost(file->fileSys->rename, &file->mdFile, file->path.get(), newPath);
        if (error == 0) file->path = std::move(renamed);
        return error;
    });
}

KSFileSys KSFileGetFileSys(KSFile file) {
    return entry([&] { return required(file).fileSys; });
}

KSPathName KSFileAcquirePathName(KSFile file) {
    return entry([&] {
        const KSFileRec& named = required(file);
        // The copy is the caller's to release, with the file system that KSFileGetFileSys answers.
        return KSFileSysCopyPathName(named.fileSys, named.path.get());
    });
}

uint32_t KSFileGetFlags(KSFile file) {
    return entry([&] {
        const auto getFlags = optionalProc(required(file).fileSys, &KSFileSysRec::getFlags);
        return getFlags && file->hasHandle ? callHost(getFlags, file->mdFile) : 0;
    });
}

KSBool KSFileIsSame(KSFile file, KSPathName path, KSFileSys fileSys) {
    return entry([&] {
        // Null is not taken for the default file system here, which is why KSFileSysFileIsOpen
        // passes the file's own.
        if (fileSys != required(file).fileSys || !file->hasHandle) return false;
        return callHost(fileSys->isSameFile, file->mdFile, file->path.get(), path) != 0;
    });
}

KSBool KSFileSysFileIsOpen(KSFileSys fileSys, KSPathName path) {
    const auto isNamed = [&](KSFile file) { return KSFileIsSame(file, path, file->fileSys); };
    return entry([&] { return findOpenFile(orDefault(fileSys), isNamed) != nullptr; });
}

KSBool KSFileGetMDFile(KSFile file, KSMDFile* mdFile, KSFileSys* fileSys) {
    if (!file || !file->hasHandle) return false;
    if (mdFile) *mdFile = file->mdFile;
    if (fileSys) *fileSys = file->fileSys;
    return true;
}

KSBool KSFileFromMDFile(KSMDFile mdFile, KSFileSys fileSys, KSFile* file) {
    KSFile found = findOpenFile(orDefault(fileSys), [&](KSFile open) { return open->mdFile == mdFile; });
    // Without a match `*file` keeps its former value, so the answer has to be tested first.
    if (found && file) *file = found;
    return found != nullptr;
}
