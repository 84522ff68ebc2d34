/*
 * Finds, opens and reads font files through the procedures of a directory record, and cleans up
 * the temporary ones. A FontFile holds a path and no open file; each call of open gives the caller
 * a file of its own. Errors pass through open and readProgram, but the destructor and the metrics
 * loader absorb them.
 */
#include "fontengine/handler/font_file.h"

#include "support/scope.h"

namespace vern::fontengine {
namespace {

OwnedPath pathOf(const T1FileSys& fileSys, KSPathName directory, const char* name) {
    return OwnedPath(fileSys.paths->pathInDirectory(directory, name), {fileSys.files});
}

// The whole length is always enough, since reading can only leave out segment headers.
Vector<uint8_t> roomFor(KSFile file) { return Vector<uint8_t>(KSFileGetEOF(file)); }

}  // namespace

FontFile::~FontFile() {
    // An error must not leave a destructor, so a file that cannot be removed stays behind.
    if (temporary_) caught([&] { KSFileSysRemove(directory_.fileSys->files, path_.get()); });
}

Shared<const FontFile> FontFile::find(const T1FontDirRec& directory, const char* fontName) {
    OwnedPath path = pathOf(*directory.fileSys, directory.path, fontName);
    if (!path || !directory.fileSys->paths->exists(path.get())) return nullptr;
    return makeShared<FontFile>(directory, std::move(path), false);
}

Shared<const FontFile> FontFile::makeTemporary(const T1FontDirRec& directory) {
    const KSFileSys files = directory.fileSys->files;
    OwnedPath path(KSFileSysGetTempPathName(files, directory.path), {files});
    if (!path) return nullptr;
    // Naming the file has already created it.
    ScopeExit undo([&] { KSFileSysRemove(files, path.get()); });
    auto file = makeShared<FontFile>(directory, std::move(path), true);
    // From here the FontFile removes the file. Without this the undo would run at the return, with
    // a path that has been moved away.
    undo.dismiss();
    return file;
}

OwnedFile FontFile::open(KSFileMode mode) const { return openFile(directory_.fileSys->files, path_.get(), mode); }

Vector<uint8_t> FontFile::readProgram() const {
    const OwnedFile file = open(KSFileModeRead);
    Vector<uint8_t> program = roomFor(file.get());
    // The cursor outlives each call because a segment may take several reads.
    T1SegmentCursor cursor;
    size_t length = 0;
    while (const size_t count = directory_.readSegment(file.get(), MutableBytes(program).subspan(length), cursor))
        length += count;
    // A PFB file with segments of 100, 200 and 50 bytes has 370 bytes, of which 350 remain without
    // the three headers of 6 and the end mark of 2.
    program.resize(length);
    return program;
}

std::optional<T1SubstWidths> T1LoadMMMetrics(const T1FileSys& fileSys, KSPathName directory, const char* fontName,
                                             const LoadedFont& font) {
    std::optional<T1SubstWidths> widths;
    caught([&] {
        const OwnedPath path = pathOf(fileSys, directory, (String(fontName) + ".MMM").c_str());
        if (!path) return;
        // A file that cannot be opened raises an error here, which leaves the widths empty.
        const OwnedFile file = openFile(fileSys.files, path.get(), KSFileModeRead);
        Vector<uint8_t> bytes = roomFor(file.get());
        bytes.resize(KSFileRead(file.get(), bytes.data(), int32_t(bytes.size())));
        widths = MMMReadFile(bytes, font);
    });
    return widths;
}

}  // namespace vern::fontengine
