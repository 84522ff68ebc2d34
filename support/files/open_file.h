// The record of an open file and the state of the file layer; private to this folder.
#pragma once

#include <cstddef>

#include "support/files/data_cache.h"
#include "support/files/errors.h"
#include "support/files/files.h"

namespace vern {

// What a progressive file has beyond an ordinary one.
struct Delivery {
    KSFileCache cache;
    IntervalSet pending;       // asked for, and not pushed yet
    uint32_t requestTime = 0;  // when something new was last asked for, by the millisecond clock
};

}  // namespace vern

struct KSFileRec {
    KSFileSys fileSys = nullptr;
    vern::OwnedPath path;
    KSMDFile mdFile = nullptr;
    bool hasHandle = false;  // false after a reopen that failed twice, and once closed
    KSFileMode mode = 0;
    int32_t position = 0;

    vern::Owned<vern::Delivery> delivery;
    bool aborted = false;
    bool raiseIfBusy = false;
    int32_t waitingReads = 0;

    // One for being open, and one for each FileHold.
    int32_t holds = 1;
};

namespace vern {

// The host may close a file from inside any of its procedures. This keeps the record, then without a handle, until
// the operation that called the host is over.
class FileHold {
public:
    explicit FileHold(KSFileRec& file) : file_(file) { ++file.holds; }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    ~FileHold() {
        if (--file_.holds == 0) Destroy()(&file_);
    }

private:
    KSFileRec& file_;
};

inline KSFileRec& checked(KSFile file) {
    require(file && file->hasHandle, FileError::InvalidFile);
    return *file;
}

// One of the procedures that a shorter record leaves out; null when it does.
template <class Proc>
Proc optionalProc(KSFileSys fileSys, Proc KSFileSysRec::*slot) {
    static constexpr KSFileSysRec kLayout = {};
    const auto offset = reinterpret_cast<const char*>(&(kLayout.*slot)) - reinterpret_cast<const char*>(&kLayout);
    return fileSys->size >= static_cast<size_t>(offset) + sizeof(Proc) ? fileSys->*slot : nullptr;
}

struct YieldListener {
    KSYieldNotifyProc proc;
    void* clientData;

    bool operator==(const YieldListener&) const = default;
};

struct AsyncTransfer {
    KSIOBlock block = {};
    bool underWay = false;
};

struct FileLayer {
    Vector<KSFileSys> fileSystems;
    Vector<KSFile> openFiles;  // in order of opening
    Vector<Owned<AsyncTransfer>> transfers;
    Vector<YieldListener> yieldListeners;
    int32_t waitingReads = 0;
};

FileLayer& fileLayer();

int32_t readProgressively(KSFileRec& file, uint8_t* buffer, int32_t count);

}  // namespace vern
