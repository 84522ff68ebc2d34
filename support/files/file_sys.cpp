// The registry of file systems, and the calls that go straight to one of their procedures.
#include "support/files/open_file.h"

namespace vern {
namespace {

template <class Proc, class... Args>
auto callProc(KSFileSys fileSys, Proc KSFileSysRec::*slot, Args... args) {
    // Reads the slot without comparing it with the record's size, as optionalProc does. Only
    // procedures that even the shortest record has room for may be called this way.
    return entry([&] { return callHost(orDefault(fileSys)->*slot, args...); });
}

// Answers null, or 0, for a procedure that the file system does without.
template <class Proc, class... Args>
auto callIfPresent(KSFileSys fileSys, Proc KSFileSysRec::*slot, Args... args) {
    using Result = decltype(callProc(fileSys, slot, args...));
    // `decltype` only names the result's type and calls nothing, so the procedure runs at most
    // once.
    return orDefault(fileSys)->*slot ? callProc(fileSys, slot, args...) : Result{};
}

}  // namespace

void PathReleaser::operator()(KSPathName path) const noexcept {
    // A deleter runs in destructors, also while another error is on its way, so whatever the host
    // raises has to end here.
    caught([&] { KSFileSysReleasePathName(fileSys, path); });
}

}  // namespace vern

using namespace vern;

KSBool KSFileRegisterFileSys(KSFileSys fileSys) {
    return entry([&] {
        // The name is the key: a second file system that answers the same name is refused with
        // false, and the first one stays.
        if (KSFileGetFileSysByName(KSFileSysGetName(fileSys))) return false;
        // Keeps the pointer and not a copy, so the record must live until stopFiles empties the
        // list. Null registers the default file system.
        fileLayer().fileSystems.push_back(orDefault(fileSys));
        return true;
    });
}

KSFileSys KSFileGetFileSysByName(KSAtom name) {
    return entry([&]() -> KSFileSys {
        for (KSFileSys fileSys : fileLayer().fileSystems) {
            // Each file system is asked for its name anew, in order of registration. The default
            // one is found only if it has been registered too.
            if (KSFileSysGetName(fileSys) == name) return fileSys;
        }
        return nullptr;
    });
}

KSAtom KSFileSysGetName(KSFileSys fileSys) { return callProc(fileSys, &KSFileSysRec::getFileSysName); }

KSPathName KSFileSysGetTempPathName(KSFileSys fileSys, KSPathName sibling) {
    // The path belongs to the caller, who gives it back through KSFileSysReleasePathName with the
    // same file system; OwnedPath does both.
    return callProc(fileSys, &KSFileSysRec::getTempPathName, sibling);
}

KSPathName KSFileSysCopyPathName(KSFileSys fileSys, KSPathName path) {
    return callProc(fileSys, &KSFileSysRec::copyPathName, path);
}

void KSFileSysReleasePathName(KSFileSys fileSys, KSPathName path) {
    callProc(fileSys, &KSFileSysRec::releasePathName, path);
}

KSErrorCode KSFileSysGetNameFromPath(KSFileSys fileSys, KSPathName path, char* buffer, int32_t size) {
    // The host's error code is handed back as the answer, for the caller to test or raise.
    return callProc(fileSys, &KSFileSysRec::getNameFromPath, path, buffer, size);
}

char* KSFileSysDIPathFromPath(KSFileSys fileSys, KSPathName path, KSPathName relativeTo) {
    return callIfPresent(fileSys, &KSFileSysRec::diPathFromPath, path, relativeTo);
}

KSPathName KSFileSysPathFromDIPath(KSFileSys fileSys, const char* diPath, KSPathName relativeTo) {
    return callIfPresent(fileSys, &KSFileSysRec::pathFromDIPath, diPath, relativeTo);
}

KSErrorCode KSFileSysRemove(KSFileSys fileSys, KSPathName path) {
    // Does not look whether the path is open in this layer. KSFileCloseRemove therefore closes its
    // file first.
    return callProc(fileSys, &KSFileSysRec::remove, path);
}

uint32_t KSFileSysGetStorageFreeSpace(KSFileSys fileSys, KSPathName path) {
    return callProc(fileSys, &KSFileSysRec::getStorageFreeSpace, path);
}

KSErrorCode KSFileSysFlushVolume(KSFileSys fileSys, KSPathName path) {
    // A file system without this procedure gives 0, the same answer as a successful flush.
    return callIfPresent(fileSys, &KSFileSysRec::flushVolume, path);
}
