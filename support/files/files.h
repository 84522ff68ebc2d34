// The file layer as the rest of the engine uses it: the exported interface, and owners for what it hands out.
#pragma once

#include <memory>

#include <vern/support/files.h>

namespace vern {

// Closes every file still open, and forgets the registered file systems and yield procedures. (The layer needs no
// starting: it makes what it uses on demand.)
void stopFiles();

// Forgets the files now open, without closing them: from here on they are their owners' concern alone.
void KSFileResetOpenFileList();

inline KSFileSys orDefault(KSFileSys fileSys) { return fileSys ? fileSys : KSGetDefaultFileSys(); }

struct PathReleaser {
    KSFileSys fileSys = nullptr;
    void operator()(KSPathName path) const noexcept;
};
// OwnedPath path(KSFileSysGetTempPathName(fileSys, nullptr), {fileSys});
using OwnedPath = std::unique_ptr<KSPathNameRec, PathReleaser>;

struct FileCloser {
    bool remove = false;  // deletes the file as well
    void operator()(KSFile file) const noexcept;
};
using OwnedFile = std::unique_ptr<KSFileRec, FileCloser>;

// Raises the file system's error.
OwnedFile openFile(KSFileSys fileSys, KSPathName path, KSFileMode mode);

// A path of the default file system is its text.
inline KSPathName asPathName(const char* text) { return reinterpret_cast<KSPathName>(const_cast<char*>(text)); }
inline const char* pathText(KSPathName path) { return reinterpret_cast<const char*>(path); }

// For a scope, chooses whether reads of bytes that have not arrived raise the busy error or wait. `file` may be null.
class RaiseIfBusyScope {
public:
    RaiseIfBusyScope(KSFile file, bool raiseIfBusy)
        : file_(file), previous_(file && KSFileRaiseIfBusy(file, raiseIfBusy)) {}
    RaiseIfBusyScope(const RaiseIfBusyScope&) = delete;
    RaiseIfBusyScope& operator=(const RaiseIfBusyScope&) = delete;
    ~RaiseIfBusyScope() {
        if (file_) KSFileRaiseIfBusy(file_, previous_);
    }

private:
    KSFile file_;
    bool previous_;
};

}  // namespace vern
