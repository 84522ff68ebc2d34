/*
 * Moves bytes through the windows of a stream and along chains of streams. Reading empties in_,
 * and refill asks fill for the next run; writing fills out_, and makeRoom hands it to writeOut.
 * Flushing and closing walk a chain from the top down, so that what one stream pushes out reaches
 * the one below before that has its turn. The C functions at the end call these methods and answer
 * -1 when a flush, seek or close fails.
 */
#include "support/streams/stream.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "support/arithmetic.h"
#include "support/scope.h"

using namespace vern;

bool KSStmRec::refill() {
    // After bytes that were put back, reading resumes in the buffer they interrupted before
    // anything new is fetched.
    in_ = std::exchange(interrupted_, {});
    if (in_.left() != 0) return true;

    // fill may overwrite the old buffer and then raise, and a window left on it would let unget
    // step back into changed bytes.
    in_ = {};
    const Bytes bytes = failed_ ? Bytes() : fill();
    in_ = {bytes.data(), bytes.data(), bytes.data() + bytes.size()};
    atEnd_ = bytes.empty();
    return !atEnd_;
}

bool KSStmRec::pushBack(uint8_t byte) {
    uint8_t* const end = std::end(pushedBack_);
    // The first byte that needs pushedBack_ brings up to eight taken bytes to its end and switches
    // reading there. After abc was read, putting back x leaves abx with x next, and then b can go
    // back by the short path in unget.
    if (in_.end != end) {
        // The bytes just read come along, so that they can be taken back too.
        const size_t kept = std::min(static_cast<size_t>(in_.cursor - in_.begin), sizeof pushedBack_);
        std::copy(in_.cursor - kept, in_.cursor, end - kept);
        interrupted_ = std::exchange(in_, {end - kept, end, end});
    }
    // All eight places hold bytes still to be read.
    if (in_.left() == sizeof pushedBack_) return false;
    --in_.cursor;
    in_.begin = std::min(in_.begin, in_.cursor);
    *(end - in_.left()) = byte;
    return true;
}

size_t KSStmRec::read(void* buffer, size_t size) {
    size_t done = 0;
    while (done < size && !available().empty()) {
        const size_t count = std::min(in_.left(), size - done);
        std::memcpy(static_cast<uint8_t*>(buffer) + done, in_.cursor, count);
        consume(count);
        done += count;
    }
    return done;
}

size_t KSStmRec::skip(size_t size) {
    size_t done = 0;
    while (done < size && !available().empty()) {
        const size_t count = std::min(in_.left(), size - done);
        consume(count);
        done += count;
    }
    return done;
}

bool KSStmRec::makeRoom() {
    if (!isWriter()) return false;

    // A failed stream has no room, so every later write comes here and is refused.
    ScopeExit fail([&] {
        failed_ = true;
        out_.cursor = out_.end = out_.begin;
    });
    // The guard stands before writeOut, so a raise marks the stream as failed just as a false
    // answer does.
    if (failed_ || (unwritten() != 0 && !writeOut({out_.begin, out_.cursor}))) return false;
    fail.dismiss();
    out_.cursor = out_.begin;
    return true;
}

size_t KSStmRec::write(const void* bytes, size_t size) {
    size_t done = 0;
    // With an empty buffer of 2048, 5000 bytes go in as 2048, 2048 and 904. The last ones stay
    // buffered, so trouble with them shows only at a later write, a flush or the close.
    while (done < size && (out_.left() != 0 || makeRoom())) {
        const size_t count = std::min(out_.left(), size - done);
        std::memcpy(out_.cursor, static_cast<const uint8_t*>(bytes) + done, count);
        out_.cursor += count;
        done += count;
    }
    return done;
}

bool KSStmRec::flush() {
    for (KSStm stream = this; stream; stream = stream->next_) {
        if (!stream->isWriter()) {
            // dropped needs the count, so it comes before the discard.
            stream->dropped(stream->unread());
            stream->discardUnread();
        } else if (!stream->makeRoom()) {
            return false;
        }
    }
    return true;
}

bool KSStmRec::seek(int32_t) { raise(GeneralError::NotAvailable); }

int32_t KSStmRec::tell() { raise(GeneralError::NotAvailable); }

int32_t KSStmRec::length() { raise(GeneralError::NotAvailable); }

namespace vern {

bool OwnedStream::finishAll(bool drain) {
    bool complete = true;
    for (KSStm stream = top_; stream && stream != base_; stream = stream->next_) {
        if (stream->isWriter()) {
            // The streams below are finished even after one has failed, but a stream whose last
            // bytes could not be written out gets no end marker.
            complete &= stream->makeRoom() && stream->finish();
        } else if (drain && stream->next_) {
            stream->skip(SIZE_MAX);
        }
    }
    return complete;
}

bool OwnedStream::dispose(bool drain) noexcept {
    if (!top_) return true;
    // Stays false when finishing raises; the streams are freed all the same.
    bool complete = false;
    caught([&] { complete = finishAll(drain); });
    // release clears top_ first, so a second close finds nothing to do. Each next_ is read before
    // its stream is destroyed.
    for (KSStm stream = release(); stream && stream != base_;) Destroy()(std::exchange(stream, stream->next_));
    return complete;
}

}  // namespace vern

namespace {

constexpr int32_t kFailed = -1;

// Runs `transfer` on the bytes of `count` items and answers how many of them it moved whole.
template <class Transfer>
int32_t transferItems(int32_t itemSize, int32_t count, Transfer transfer) {
    if (itemSize <= 0 || count <= 0) return itemSize == 0 ? count : 0;
    const auto size = static_cast<size_t>(itemSize);
    // Ten bytes moved out of three 4-byte items count as 2, though the stream has moved on by all
    // ten.
    return static_cast<int32_t>(transfer(size * static_cast<size_t>(count)) / size);
}

}  // namespace

int32_t KSStmRead(void* buffer, int32_t itemSize, int32_t count, KSStm stm) {
    return entry([&] {
        KSStmRec& stream = required(stm);
        return transferItems(itemSize, count, [&](size_t size) {
            // Tested only here, so a null buffer is accepted when there is nothing to transfer.
            requireArgument(buffer != nullptr);
            return stream.read(buffer, size);
        });
    });
}

int32_t KSStmWrite(const void* buffer, int32_t itemSize, int32_t count, KSStm stm) {
    return entry([&] {
        KSStmRec& stream = required(stm);
        return transferItems(itemSize, count, [&](size_t size) {
            requireArgument(buffer != nullptr);
            return stream.write(buffer, size);
        });
    });
}

uint16_t KSStmUnGetc(uint16_t byte, KSStm stm) {
    return entry([&] {
        KSStmRec& stream = required(stm);
        const bool taken = byte != KSStmNoByte && !stream.bufferUntouched() && stream.unget(static_cast<uint8_t>(byte));
        return taken ? byte : uint16_t{KSStmNoByte};
    });
}

int32_t KSStmFlush(KSStm stm) {
    return entry([&] { return required(stm).flush() ? 0 : kFailed; });
}

int32_t KSStmSeek(KSStm stm, int32_t offset, int32_t whence) {
    return entry([&] {
        required(stm);
        // Any other whence counts from the start. An offset of -20 from the end of 100 bytes gives
        // 80.
        const int32_t origin = whence == KSSeekFromCurrent ? stm->tell() : whence == KSSeekFromEnd ? stm->length() : 0;
        return stm->seek(saturatingAdd(origin, offset)) ? 0 : kFailed;
    });
}

int32_t KSStmTell(KSStm stm) {
    return entry([&] { return required(stm).tell(); });
}

int32_t KSStmGetLength(KSStm stm) {
    return entry([&] { return required(stm).length(); });
}

int32_t KSStmClose(KSStm stm) { return KSStmClose2(stm, nullptr); }

// A null stm leaves nothing to close and answers 0.
int32_t KSStmClose2(KSStm stm, KSStm base) { return OwnedStream(stm, base).close() ? 0 : kFailed; }

int32_t KSStmDetach(KSStm stm, KSStm base) { return OwnedStream(stm, base).detach() ? 0 : kFailed; }
