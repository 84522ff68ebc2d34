// Files whose bytes the host delivers piece by piece: asking for them, taking them, and waiting for them.
//
// The host can do anything from inside its procedures, even close or reopen the file. So nothing here keeps a
// reference to the file's Delivery across a call to the host.
#include <algorithm>
#include <span>

#include "platform/system/clock.h"
#include "support/files/open_file.h"
#include "support/scope.h"

namespace vern {
namespace {

constexpr uint32_t kTimeoutMilliseconds = 300'000;

Delivery& deliveryOf(KSFileRec& file) {
    if (!checked(&file).delivery) raise(FileError::InvalidFile);
    return *file.delivery;
}

// Bytes that are no longer expected. Without the memory to record that, nothing is: asking twice does no harm.
void stopExpecting(KSFileRec& file, Interval range) {
    if (file.delivery && caught([&] { file.delivery->pending.remove(range); })) file.delivery->pending.clear();
}

// Asks the file system for the bytes of the ranges that are neither cached nor pending.
void request(KSFileRec& file, std::span<const KSByteRange> ranges) {
    Delivery& delivery = deliveryOf(file);
    KSRangeList wanted;
    const auto want = [&](Interval fresh) { wanted.add(fresh.begin, fresh.length()); };
    for (const KSByteRange& range : ranges) {
        forEachPiece(Interval::of(range.offset, range.length), [&](Interval piece) {
            forEachGap(delivery.cache, piece, [&](Interval missing) { forEachGap(delivery.pending, missing, want); });
        });
    }
    if (wanted.count() == 0) return;

    // They are pending before the host hears of them, since it may push them at once.
    try {
        for (const KSByteRange& range : wanted) delivery.pending.add(Interval::of(range.offset, range.length));
        delivery.requestTime = platform::milliseconds();
        raiseIfError(callHost(file.fileSys->mreadRequest, file.mdFile, &file, wanted.data(), wanted.count()));
    } catch (...) {
        for (const KSByteRange& range : wanted) stopExpecting(file, Interval::of(range.offset, range.length));
        throw;
    }
}

// A length of 0 is not known yet.
void cutAtEnd(KSByteRange& range, int32_t fileLength) {
    if (fileLength > 0 && int64_t{range.offset} + range.length > fileLength)
        range.length = std::max(fileLength - range.offset, 0);
}

void raiseIfAborted(KSFileRec& file) {
    const auto getStatus = optionalProc(file.fileSys, &KSFileSysRec::getStatus);
    if (getStatus && (callHost(getStatus, checked(&file).mdFile) & KSFileStatusAborted)) file.aborted = true;
    if (file.aborted) raise(FileError::Aborted);
}

void raiseIfTimedOut(KSFileRec& file) {
    if (platform::milliseconds() - deliveryOf(file).requestTime >= kTimeoutMilliseconds) raise(FileError::TimedOut);
}

// Listeners may come and go while they are being called.
void notifyListener(size_t index, bool starting) {
    const Vector<YieldListener>& listeners = fileLayer().yieldListeners;
    if (index < listeners.size()) callHost(listeners[index].proc, starting, listeners[index].clientData);
}

void yieldToHost(KSFileRec& file) {
    // Every listener that hears of the start hears of the end, whatever is raised in between.
    size_t started = 0;
    const ScopeExit afterRaise([&] {
        while (started > 0) caught([&] { notifyListener(--started, false); });
    });
    for (; started < fileLayer().yieldListeners.size(); ++started) notifyListener(started, true);
    const auto yield = optionalProc(file.fileSys, &KSFileSysRec::yield);
    if (yield && file.hasHandle) callHost(yield, file.mdFile);
    while (started > 0) notifyListener(--started, false);
}

// One read of a progressive file.
class Read {
public:
    Read(KSFileRec& file, int32_t count) : file_(file), wanted_{file.position, count} {}

    int32_t into(uint8_t* buffer) {
        raiseIfAborted(file_);
        if (wanted_.offset < 0) raise(FileError::General);
        if (!hasArrived()) wait();

        const Interval range = Interval::of(wanted_.offset, wanted_.length);
        deliveryOf(file_).cache.read(range, buffer);
        file_.position = wanted_.offset + range.length();
        return range.length();
    }

private:
    // Asks for the file's length each time, since the host may learn it only from the last bytes.
    bool hasArrived() {
        const int32_t fileLength = KSFileGetEOF(&file_);
        if (fileLength > 0) wanted_.offset = std::min(wanted_.offset, fileLength);
        cutAtEnd(wanted_, fileLength);
        return deliveryOf(file_).cache.holds(Interval::of(wanted_.offset, wanted_.length));
    }

    void wait() {
        if (wanted_.length > KSFileCache::kCapacity) raise(FileError::General);
        request(file_, {&wanted_, 1});
        if (file_.raiseIfBusy) {
            raiseIfAborted(file_);
            raiseIfTimedOut(file_);
            raise(FileError::Busy);
        }

        countAsWaiting(+1);
        const ScopeExit noLongerWaiting([&] { countAsWaiting(-1); });
        while (!hasArrived()) {
            // What had arrived may have been evicted by later pushes, and is then asked for again.
            request(file_, {&wanted_, 1});
            raiseIfTimedOut(file_);
            raiseIfAborted(file_);
            yieldToHost(file_);
        }
    }

    void countAsWaiting(int32_t change) {
        file_.waitingReads += change;
        fileLayer().waitingReads += change;
    }

    KSFileRec& file_;
    KSByteRange wanted_;
};

}  // namespace

int32_t readProgressively(KSFileRec& file, uint8_t* buffer, int32_t count) { return Read(file, count).into(buffer); }

}  // namespace vern

using namespace vern;

void KSFileMReadRequest(KSFile file, KSByteRange* ranges, int32_t count) {
    entry([&] {
        const FileHold hold(checked(file));
        if (!file->delivery || file->aborted) return;
        const std::span<KSByteRange> all(ranges, static_cast<size_t>(std::max(count, 0)));
        const int32_t fileLength = KSFileGetEOF(file);
        for (KSByteRange& range : all) cutAtEnd(range, fileLength);
        request(*file, all);
    });
}

void KSFilePushData(KSFile file, const void* data, int32_t offset, int32_t length) {
    entry([&] {
        if (!required(file).delivery) return;
        requireArgument(data || length <= 0);
        const FileHold hold(checked(file));
        KSByteRange pushed = {offset, length};
        cutAtEnd(pushed, KSFileGetEOF(file));
        if (offset < 0) return;
        // Bytes that cannot be stored are no longer on their way either.
        stopExpecting(*file, Interval::of(offset, length));
        deliveryOf(*file).cache.push(Interval::of(offset, pushed.length), static_cast<const uint8_t*>(data));
    });
}

void KSFileClearUL(KSFile file) {
    entry([&] {
        if (checked(file).delivery) file->delivery->pending.clear();
    });
}

KSBool KSFileRaiseIfBusy(KSFile file, KSBool raiseIfBusy) {
    return entry([&] { return std::exchange(required(file).raiseIfBusy, raiseIfBusy != 0); });
}

KSBool KSFileIsBusy(KSFile file) {
    return entry([&] { return required(file).waitingReads > 0; });
}

KSBool KSFileIsAnyFileBusy(void) { return fileLayer().waitingReads > 0; }

void KSFileRegisterYieldNotifyProc(KSYieldNotifyProc proc, void* clientData) {
    entry([&] {
        requireArgument(proc != nullptr);
        fileLayer().yieldListeners.push_back({proc, clientData});
    });
}

void KSFileUnregisterYieldNotifyProc(KSYieldNotifyProc proc, void* clientData) {
    entry([&] {
        requireArgument(proc != nullptr);
        Vector<YieldListener>& listeners = fileLayer().yieldListeners;
        const auto found = std::find(listeners.begin(), listeners.end(), YieldListener{proc, clientData});
        if (found != listeners.end()) listeners.erase(found);
    });
}
