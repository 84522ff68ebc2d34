/*
 * Implements the procedures of a host file system over one string. In the progressive kind the
 * library asks for ranges, which are queued until the test, or a yielding read, pushes them into
 * the open file. The direct kind is read synchronously. Both go through one access counter, where
 * staged failures are decided. Counts of open files and paths let tests check that everything was
 * given back.
 */
#include "tests/common/progressive_file_sys.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <vern/errors.h>
#include <vern/support.h>

namespace vern::test {

// The path and the handle of the one file are both the server itself.
struct ProgressiveFileSys::Procs {
    static ProgressiveFileSys& of(void* pathOrHandle) { return *static_cast<ProgressiveFileSys*>(pathOrHandle); }

    // The handle is the path pointer again, so all handles share one position and opening the file
    // rewinds it.
    static KSErrorCode open(KSPathName path, KSFileMode, KSMDFile* handle) {
        *handle = path;
        ++of(path).openFiles;
        return setPos(path, 0);
    }

    static KSErrorCode close(KSMDFile handle) {
        --of(handle).openFiles;
        // Requests die with the file, and the pointer to it is dropped, so a later delivery cannot
        // push into a closed file.
        of(handle).outstanding.clear();
        of(handle).file_ = nullptr;
        return 0;
    }

    static KSErrorCode setPos(KSMDFile handle, int32_t position) {
        if (position < 0) return kFileErrorGeneral;
        of(handle).position_ = position;
        return 0;
    }

    static KSErrorCode getPos(KSMDFile handle, int32_t* position) {
        *position = of(handle).position_;
        return 0;
    }

    static KSErrorCode getEOF(KSMDFile handle, int32_t* length) {
        *length = of(handle).lengthKnown ? int32_t(of(handle).contents.size()) : 0;
        return 0;
    }

    static int32_t read(void* buffer, int32_t, int32_t count, KSMDFile handle, KSErrorCode* error) {
        ProgressiveFileSys& server = of(handle);
        *error = server.access();
        // The access is counted even if nothing can be read. A position past the end must return
        // here, because copy would throw; one exactly at the end reads 0 bytes.
        if (*error != 0 || size_t(server.position_) > server.contents.size()) return 0;
        // copy stops at the end: with 10 bytes, position 8 and a count of 4, it reads 2.
        count = int32_t(server.contents.copy(static_cast<char*>(buffer), count, server.position_));
        server.position_ += count;
        return count;
    }

    static int32_t write(const void* bytes, int32_t, int32_t count, KSMDFile handle, KSErrorCode*) {
        ProgressiveFileSys& server = of(handle);
        // Writing beyond the end first fills the gap with zeros. With 4 bytes of contents, 3 bytes
        // written at position 6 leave 9.
        server.contents.resize(std::max(server.contents.size(), size_t(server.position_)));
        server.contents.replace(server.position_, count, static_cast<const char*>(bytes), count);
        server.position_ += count;
        return count;
    }

    static KSErrorCode getName(KSPathName, char* buffer, int32_t size) {
        std::snprintf(buffer, size, "served.pdf");
        return 0;
    }

    static KSPathName copyPath(KSPathName path) {
        // No copy is made; the count goes up here and down on release, so it returns to its old
        // value when the two balance.
        ++of(path).livePaths;
        return path;
    }

    static void yield(KSMDFile handle) {
        ProgressiveFileSys& server = of(handle);
        // A test's own handler takes over completely, and nothing is delivered unless it does so
        // itself.
        if (server.onYield) return server.onYield();
        // Waiting for something that was never asked for would hang the test.
        if (!server.deliverAll()) KSRaise(kFileErrorTimedOut);
    }

    static KSErrorCode request(KSMDFile handle, KSFile file, const KSByteRange* ranges, int32_t count) {
        ProgressiveFileSys& server = of(handle);
        // A staged failure comes before the bookkeeping, so a refused request is not recorded and
        // must be made again.
        if (const KSErrorCode error = server.access()) return error;
        server.file_ = file;
        server.requested.insert(server.requested.end(), ranges, ranges + count);
        server.outstanding.insert(server.outstanding.end(), ranges, ranges + count);
        return 0;
    }

    // Each server copies this record, so a test can alter its own without affecting others.
    static constexpr KSFileSysRec kRecord = {
        .size = sizeof(KSFileSysRec),
        .open = open,
        .close = close,
        .flush = [](KSMDFile) -> KSErrorCode { return 0; },
        .setPos = setPos,
        .getPos = getPos,
        .setEOF = [](KSMDFile, int32_t) -> KSErrorCode { return kFileErrorGeneral; },
        .getEOF = getEOF,
        .read = read,
        .write = write,
        .remove = [](KSPathName) -> KSErrorCode { return kFileErrorGeneral; },
        .rename = [](KSMDFile*, KSPathName, KSPathName) -> KSErrorCode { return kFileErrorGeneral; },
        .isSameFile = [](KSMDFile, KSPathName a, KSPathName b) -> KSBool { return a == b; },
        .getNameFromPath = getName,
        .getTempPathName = [](KSPathName) -> KSPathName { return nullptr; },
        .copyPathName = copyPath,
        .releasePathName = [](KSPathName path) { --of(path).livePaths; },
        .getFileSysName = [] { return KSAtomFromString("Served"); },
        .getStorageFreeSpace = [](KSPathName) -> uint32_t { return 0; },
        .getFlags = [](KSMDFile handle) { return of(handle).flags; },
        .yield = yield,
        .mreadRequest = request,
        .getStatus = [](KSMDFile handle) -> uint32_t { return of(handle).aborted ? KSFileStatusAborted : 0; },
    };
};

ProgressiveFileSys::ProgressiveFileSys(std::string contents, Kind kind)
    : contents(std::move(contents)), record_(Procs::kRecord) {
    // The shortened size ends the record before getFlags, which leaves out yield, mreadRequest and
    // getStatus as well.
    if (kind == Kind::Direct) record_.size = offsetof(KSFileSysRec, getFlags);
}

KSFile ProgressiveFileSys::open() {
    if (const KSErrorCode error = KSFileSysOpenFile(fileSys(), path(), KSFileModeRead, &file_)) KSRaise(error);
    return file_;
}

bool ProgressiveFileSys::deliverAll() {
    const bool any = !outstanding.empty();
    // One at a time and with nothing to destroy, since a push that raises jumps out of here.
    while (!outstanding.empty()) {
        // The range is copied and removed before the push, since a push may lead to new requests
        // that grow the vector. The loop then delivers those too.
        const KSByteRange range = outstanding.front();
        outstanding.erase(outstanding.begin());
        deliver(range);
    }
    return any;
}

void ProgressiveFileSys::deliver(KSByteRange range) {
    // Clips the range to the contents: offset 90 and length 20 in a file of 100 bytes give 10. A
    // range that starts at or past the end gives zero or less and is skipped.
    const auto length = int32_t(std::min<int64_t>(range.length, std::ssize(contents) - range.offset));
    // Before any request has named the file, it is looked up by its handle; if that finds none,
    // nothing is pushed.
    if (length <= 0 || (!file_ && !KSFileFromMDFile(this, fileSys(), &file_))) return;
    bytesDelivered += length;
    KSFilePushData(file_, contents.data() + range.offset, range.offset, length);
}

void ProgressiveFileSys::failAt(int64_t nth, KSErrorCode error, int64_t count) {
    // After 5 accesses, failAt(2, error, 3) makes accesses 7, 8 and 9 fail. A new call replaces
    // the earlier plan.
    firstFailure_ = accesses_ + nth;
    failures_ = count;
    failure_ = error;
}

KSErrorCode ProgressiveFileSys::access() {
    ++accesses_;
    // Comparing the distance from the first failure avoids an overflow when the count is huge.
    // With the initial count of 0 nothing fails.
    return accesses_ >= firstFailure_ && accesses_ - firstFailure_ < failures_ ? failure_ : 0;
}

}  // namespace vern::test
