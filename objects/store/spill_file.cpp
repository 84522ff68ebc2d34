/*
 * Gives a document one temporary file that holds appended texts and rewritable page images side by
 * side. append() lends a stream for writing and answers where the text landed, while writeImage()
 * and readImage() go by position. A failed or short transfer raises, so no caller is given a place
 * for it.
 */
#include "objects/store/spill_file.h"

#include "objects/errors.h"
#include "support/scope.h"

namespace vern::objects {
namespace {

OwnedFile createFile(OvoTempPathProc tempPathProc) {
    KSFileSys fileSys = nullptr;
    KSPathName path = nullptr;
    if (tempPathProc) callHost(tempPathProc, &fileSys, &path);
    require(path != nullptr, ObjectError::NoTempFile);
    // Declared before removeUnopened, so the path is still there when that runs on the way out.
    const OwnedPath ownedPath(path, {fileSys});

    // The file system made the file when it chose the name, so the file must go if it cannot be opened, even when
    // the open raises rather than answers an error.
    ScopeExit removeUnopened([&] { KSFileSysRemove(fileSys, path); });
    KSFile file = nullptr;
    const KSErrorCode code =
        KSFileSysOpenFile(fileSys, path, KSFileModeRead | KSFileModeWrite | KSFileModeCreate, &file);
    require(code == 0, ObjectError::NoTempFile);
    removeUnopened.dismiss();
    return OwnedFile(file, {.remove = true});
}

}  // namespace

SpillFile::SpillFile(OvoTempPathProc tempPathProc)
    : file_(createFile(tempPathProc)), reader_(KSFileStmRdOpen(file(), 0)) {}

SpillFile::Extent SpillFile::append(FunctionRef<void(KSStm)> write) {
    require(!appending_, ObjectError::WrongKindOfObject);
    const ScopedValue busy(appending_, true);

    OwnedStream writer(KSFileStmWrOpen(file(), 0));
    const int32_t start = writer->tell();
    write(writer.get());
    // Flushed before the extent is answered. When this raises, spillTree() has not yet touched the
    // entry, which stays Memory.
    require(writer->flush(), ObjectError::WriteFailed);
    return {start, writer->tell() - start};
}

int32_t SpillFile::writeImage(int32_t position, const void* image, size_t size) {
    if (position == kNowhere) {
        // The end of the file belongs to the running append, and a new image there could collide
        // with its text. Images that have a place can still be rewritten.
        require(!appending_, ObjectError::WriteFailed);
        position = KSFileGetEOF(file());
    }
    KSFileSetPos(file(), position);
    require(KSFileWrite(file(), image, int32_t(size)) == int32_t(size), ObjectError::WriteFailed);
    return position;
}

void SpillFile::readImage(int32_t position, void* image, size_t size) {
    KSFileSetPos(file(), position);
    require(KSFileRead(file(), image, int32_t(size)) == int32_t(size), ObjectError::ReadFailed);
}

}  // namespace vern::objects
