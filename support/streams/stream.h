// The buffered byte stream that the whole engine reads and writes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include <vern/support/streams.h>

#include "support/bytes.h"
#include "support/memory/owned.h"

namespace vern {
class OwnedStream;
}

// A source or a decoder overrides `fill`. A sink or an encoder calls `setWriteBuffer` and overrides `writeOut`, and
// `finish` if its data has an end marker. Both keep their storage in the subclass, which `newStream` allocates.
struct KSStmRec {
public:
    static constexpr int kEnd = -1;

    KSStmRec(const KSStmRec&) = delete;
    KSStmRec& operator=(const KSStmRec&) = delete;
    virtual ~KSStmRec() = default;

    // The next byte, or kEnd.
    int get() { return in_.cursor != in_.end || refill() ? *in_.cursor++ : kEnd; }
    int peek() { return in_.cursor != in_.end || refill() ? *in_.cursor : kEnd; }

    // Makes `byte` the next one read. Bytes read from the current buffer can all go back; of others, eight.
    bool unget(uint8_t byte) {
        atEnd_ = false;
        if (in_.cursor == in_.begin || in_.cursor[-1] != byte) return pushBack(byte);
        --in_.cursor;
        return true;
    }

    // Both answer fewer than `size` only at the end of the data.
    size_t read(void* buffer, size_t size);
    size_t skip(size_t size);

    // For readers that work in bulk: look at the buffered bytes, then consume those used. `available` refills an
    // empty buffer first, so it is empty only at the end. The span holds until the stream is next read or moved.
    vern::Bytes buffered() const { return {in_.cursor, in_.end}; }
    vern::Bytes available() {
        if (in_.cursor == in_.end) refill();
        return buffered();
    }
    void consume(size_t count) { in_.cursor += count; }
    // The bytes of the present buffer that have been taken.
    vern::Bytes consumed() const { return {in_.begin, in_.cursor}; }
    // Whether nothing has been taken from the bytes now buffered.
    bool bufferUntouched() const { return in_.cursor == in_.begin && in_.cursor != in_.end; }

    // False when the stream has failed.
    bool put(uint8_t byte) {
        if (out_.cursor == out_.end && !makeRoom()) return false;
        *out_.cursor++ = byte;
        return true;
    }
    // Answers the number of bytes taken: fewer than `size` when the stream has failed.
    size_t write(const void* bytes, size_t size);
    bool writeAll(vern::Bytes bytes) { return write(bytes.data(), bytes.size()) == bytes.size(); }
    bool writeAll(std::string_view text) { return writeAll(vern::asBytes(text)); }

    // Writes out, or when reading drops, what this stream and those below it have buffered.
    bool flush();

    // These raise NotAvailable unless overridden. `seek` fails only when buffered bytes cannot be written first.
    virtual bool seek(int32_t position);
    virtual int32_t tell();
    virtual int32_t length();

    // The last attempt to refill found no more data.
    bool atEnd() const { return atEnd_; }
    // The data was damaged or could not be written. A failed stream is neither filled nor written out again.
    bool failed() const { return failed_; }
    bool isWriter() const { return out_.begin != nullptr; }
    // The stream below a filter; null at the bottom of a chain.
    KSStm next() const { return next_; }

protected:
    // Closing a chain closes `next` too. A stream that only borrows another keeps its own pointer to it instead.
    explicit KSStmRec(KSStm next = nullptr) : next_(next) {}

    // The next run of bytes, valid until the following call; empty at the end of the data. It may be asked again
    // after that. Bytes answered by the call that sets the failure are still delivered.
    virtual vern::Bytes fill() { return {}; }
    // The reader gives up its buffer, of which `unread` bytes were left.
    virtual void dropped(size_t /*unread*/) {}

    // Takes all of `bytes`, which are never empty. Answering false, or raising, fails the stream.
    virtual bool writeOut(vern::Bytes /*bytes*/) { return false; }
    // Called once, after the last bytes were written out.
    virtual bool finish() { return true; }

    void setFailed() { failed_ = true; }
    void setWriteBuffer(vern::MutableBytes buffer) {
        out_ = {buffer.data(), buffer.data(), buffer.data() + buffer.size()};
    }

    // What lies between the caller's position and that of the source or target.
    size_t unread() const { return in_.left() + interrupted_.left(); }
    size_t unwritten() const { return static_cast<size_t>(out_.cursor - out_.begin); }
    void discardUnread() {
        in_ = interrupted_ = {};
        atEnd_ = false;
    }

private:
    friend class vern::OwnedStream;

    template <class Byte>
    struct Window {
        Byte* begin = nullptr;
        Byte* cursor = nullptr;
        Byte* end = nullptr;

        size_t left() const { return static_cast<size_t>(end - cursor); }
    };

    bool refill();
    bool pushBack(uint8_t byte);
    bool makeRoom();

    Window<const uint8_t> in_;
    Window<uint8_t> out_;
    // Buffers may be read-only, so a byte that differs from the one read goes to `pushedBack_`. While `in_` is
    // reading that, the rest of the real buffer waits here.
    Window<const uint8_t> interrupted_;
    uint8_t pushedBack_[8] = {};
    KSStm next_;
    bool atEnd_ = false;
    bool failed_ = false;
};

namespace vern {

// Makes a stream for the caller to close.
template <class Stream, class... Args>
Stream* newStream(Args&&... args) {
    return make<Stream>(std::forward<Args>(args)...).release();
}

// Owns a chain of streams from `top` down to `base`, which it only borrows; without a base, the whole chain.
//
//     OwnedStream chain = OwnedStream::above(output);
//     chain.push(A85StmWrOpen(chain.get()));
//     if (!chain->writeAll(samples) || !chain.close()) raise(...);
class OwnedStream {
public:
    OwnedStream() = default;
    explicit OwnedStream(KSStm top, KSStm base = nullptr) : top_(top), base_(base) {}
    static OwnedStream above(KSStm base) { return OwnedStream(base, base); }

    OwnedStream(OwnedStream&& other) noexcept : top_(other.release()), base_(other.base_) {}
    OwnedStream& operator=(OwnedStream other) noexcept {
        std::swap(top_, other.top_);
        std::swap(base_, other.base_);
        return *this;
    }
    ~OwnedStream() { close(); }

    KSStm get() const { return top_; }
    KSStm operator->() const { return top_; }
    KSStmRec& operator*() const { return *top_; }
    explicit operator bool() const { return top_ != nullptr; }

    // Takes over `filter`, which was opened on the present top.
    void push(KSStm filter) { top_ = filter; }
    KSStm release() { return std::exchange(top_, nullptr); }

    // Finishes and frees the streams. False when data did not get through, which a writer must check.
    bool close() noexcept { return dispose(/*drain=*/false); }
    // The same, but reads each filter to its end first, so that the base stands just after the encoded data.
    bool detach() noexcept { return dispose(/*drain=*/true); }

private:
    bool dispose(bool drain) noexcept;
    bool finishAll(bool drain);

    KSStm top_ = nullptr;
    KSStm base_ = nullptr;
};

}  // namespace vern
