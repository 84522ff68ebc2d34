// Reading, writing and positioning an open file.
#include <algorithm>

#include "support/arithmetic.h"
#include "support/files/open_file.h"

namespace vern {
namespace {

// Runs the file system's `read` or `write`, and trusts its answer only as far as it can be true.
template <class Proc, class Buffer>
int32_t transfer(KSFileRec& file, Proc proc, Buffer* buffer, int32_t count) {
    KSErrorCode error = 0;
    // The clamp needs a count of 0 or more, which KSFileRead and KSFileWrite see to by returning
    // early. For a count of 100, an answer of 150 becomes 100 and an answer of -1 becomes 0.
    const int32_t done = std::clamp(callHost(proc, buffer, 1, count, file.mdFile, &error), 0, count);
    // Moves the position before any error is raised, so that a partial transfer still counts: 40
    // bytes done from position 1000 leave 1040 even when the host also reports an error.
    file.position = saturatingAdd(file.position, done);
    raiseIfError(error);
    return done;
}

// Runs an operation on a valid file, whose record stays even if the host closes it meanwhile.
template <class Operation>
auto withFile(KSFile file, Operation operation) {
    return entry([&] {
        // The hold has to outlast the operation. Without it, a host that closes the file from
        // inside its procedure would leave the operation with a destroyed record.
        const FileHold hold(checked(file));
        return operation(*file->fileSys);
    });
}

void refreshPosition(KSFile file) {
    // Checks the file again, since the flush or the change of length just before may have closed
    // it. The caller must have a hold on the record.
    raiseIfError(callHost(checked(file).fileSys->getPos, file->mdFile, &file->position));
}

void report(const KSIOBlock& block) {
    if (!block.clientProc) return;
    callHost(block.clientProc, block.file, block.buffer, block.word, block.count, block.bytesDone, block.error,
             block.clientData);
}

void KSFileAsyncDone(KSIOBlock* block) {
    entry([&] {
        // The client may start another transfer, or shut the library down, so it is told from a copy.
        const KSIOBlock finished = *block;
        // The cast relies on `block` being the first member of AsyncTransfer, and on the host
        // being given only blocks that lie in one. Clearing the flag before the report lets a
        // transfer that the client starts from its callback use this entry again.
        reinterpret_cast<AsyncTransfer*>(block)->underWay = false;
        report(finished);
    });
}

AsyncTransfer& idleTransfer() {
    Vector<Owned<AsyncTransfer>>& transfers = fileLayer().transfers;
    // The list grows only when every entry is under way. Entries are allocated one by one, so the
    // growth does not move a block whose address the host still has.
    const auto idle = std::find_if(transfers.begin(), transfers.end(), [](const auto& t) { return !t->underWay; });
    return idle != transfers.end() ? **idle : *transfers.emplace_back(make<AsyncTransfer>());
}

using StartProc = KSErrorCode (*)(KSIOBlock*);

// Hands the transfer to the file system's procedure in `slot`; without one, `transferNow` does the work.
template <class TransferNow>
void startTransfer(StartProc KSFileSysRec::*slot, TransferNow transferNow, KSFile file, void* buffer, intptr_t word,
                   int32_t count, KSAsyncDoneProc proc, void* clientData) {
    withFile(file, [&](const KSFileSysRec&) {
        KSIOBlock block = {file->mdFile, buffer,          word,    count, 0,    0,
                           nullptr,      KSFileAsyncDone, nullptr, file,  proc, clientData};
        if (const StartProc start = optionalProc(file->fileSys, slot)) {
            // Marked as under way before the host hears of it, because the host may finish inside
            // `start`. Set afterwards, the mark would undo what KSFileAsyncDone had cleared, and
            // the entry would stay taken.
            AsyncTransfer& transfer = idleTransfer() = {block, true};
            const KSErrorCode error = callHost(start, &transfer.block);
            if (error != 0) transfer.underWay = false;
            raiseIfError(error);
        } else {
            // Here the work is over before the call returns, and the client is told directly, with
            // an error of 0. `bytesDone` may be less than `count` for a read that met the end.
            block.bytesDone = transferNow(file, buffer, count);
            report(block);
        }
    });
}

}  // namespace
}  // namespace vern

using namespace vern;

int32_t KSFileRead(KSFile file, void* buffer, int32_t count) {
    return withFile(file, [&](const KSFileSysRec& fileSys) {
        // A count of 0 or less needs a valid file all the same, but reaches neither the host nor
        // the test for an aborted one.
        if (count <= 0) return 0;
        if (file->aborted) raise(FileError::Aborted);
        if (file->delivery) return readProgressively(*file, static_cast<uint8_t*>(buffer), count);
        return transfer(*file, fileSys.read, buffer, count);
    });
}

int32_t KSFileWrite(KSFile file, const void* buffer, int32_t count) {
    return withFile(file, [&](const KSFileSysRec& fileSys) {
        if (count <= 0) return 0;
        // An error from the host is raised inside `transfer`, so ShortWrite means that the host
        // took too few bytes without giving a reason. The position has by then moved past those it
        // took.
        if (transfer(*file, fileSys.write, buffer, count) != count) raise(FileError::ShortWrite);
        return count;
    });
}

void KSFileSetPos(KSFile file, int32_t position) {
    withFile(file, [&](const KSFileSysRec& fileSys) {
        if (position == file->position) return;
        raiseIfError(callHost(fileSys.setPos, file->mdFile, position));
        // Recorded only once the host has accepted it; a refused move keeps the old position.
        file->position = position;
    });
}

int32_t KSFileGetPos(KSFile file) {
    return entry([&] { return checked(file).position; });
}

void KSFileFlush(KSFile file) {
    withFile(file, [&](const KSFileSysRec& fileSys) {
        raiseIfError(callHost(fileSys.flush, file->mdFile));
        refreshPosition(file);
    });
}

void KSFileSetEOF(KSFile file, int32_t length) {
    withFile(file, [&](const KSFileSysRec& fileSys) {
        raiseIfError(callHost(fileSys.setEOF, file->mdFile, length));
        refreshPosition(file);
        // From here on KSFileRead finds no delivery and goes to the file system's own `read`. An
        // error above leaves the delivery in place.
        file->delivery.reset();
    });
}

int32_t KSFileGetEOF(KSFile file) {
    return withFile(file, [&](const KSFileSysRec& fileSys) {
        int32_t length = 0;
        raiseIfError(callHost(fileSys.getEOF, file->mdFile, &length));
        return length;
    });
}

void KSFileReadA(KSFile file, void* buffer, intptr_t word, int32_t count, KSAsyncDoneProc proc, void* clientData) {
    startTransfer(&KSFileSysRec::readAsync, KSFileRead, file, buffer, word, count, proc, clientData);
}

void KSFileWriteA(KSFile file, void* buffer, intptr_t word, int32_t count, KSAsyncDoneProc proc, void* clientData) {
    startTransfer(&KSFileSysRec::writeAsync, KSFileWrite, file, buffer, word, count, proc, clientData);
}

void KSFileStopIO(KSFile file) {
    entry([&] {
        // Accepts a file without a handle, unlike the calls that go through `checked`; there is
        // then nothing to stop.
        const auto stopIO = optionalProc(required(file).fileSys, &KSFileSysRec::stopIO);
        if (stopIO && file->hasHandle) callHost(stopIO, file->mdFile);
    });
}
