// The streams that can seek: over memory and over a file.
#include <algorithm>

#include <vern/support/files.h>

#include "support/arithmetic.h"
#include "support/files/open_file.h"
#include "support/memory/containers.h"
#include "support/streams/stream.h"

namespace vern {
namespace {

constexpr size_t kDefaultBufferSize = 4096;

Vector<uint8_t> newBuffer(uint16_t size) { return Vector<uint8_t>(size == 0 ? kDefaultBufferSize : size); }

class PositionedReader : public KSStmRec {
public:
    // With 4096 bytes fetched from 0 and 100 of them taken, position_ is 4096 and 3996 are unread,
    // which gives 100. Bytes put back count as unread too.
    int32_t tell() final { return saturate<int32_t>(position_ - static_cast<int64_t>(unread())); }

    // Checks no range and fetches nothing; the next fill is the first to use the new position.
    // Seeking to the present position keeps the buffer and any bytes put back.
    bool seek(int32_t position) final {
        if (position != tell()) {
            discardUnread();
            position_ = position;
        }
        return true;
    }

protected:
    // Some of the bytes from `position` on; none at the end.
    virtual Bytes bytesAt(int32_t position) = 0;

    // A flush throws the unread bytes away, so the position steps back over them and the next fill
    // fetches them again.
    void dropped(size_t unread) override { position_ -= static_cast<int64_t>(unread); }

private:
    Bytes fill() final {
        const int32_t position = saturate<int32_t>(position_);
        const Bytes bytes = bytesAt(position);
        // Moved only once bytesAt has returned, so a read that raises leaves the position as it
        // was.
        position_ = position + std::ssize(bytes);
        return bytes;
    }

    int64_t position_ = 0;  // just after the buffered bytes
};

class MemoryReader final : public PositionedReader {
public:
    explicit MemoryReader(Bytes data) : data_(data) {}

    int32_t length() override { return static_cast<int32_t>(data_.size()); }

private:
    Bytes bytesAt(int32_t position) override {
        // Hands out all the rest as one span of the caller's memory.
        return position >= 0 && position < length() ? data_.subspan(static_cast<size_t>(position)) : Bytes();
    }

    Bytes data_;
};

class FileReader final : public PositionedReader {
public:
    FileReader(KSFile file, uint16_t bufferSize) : file_(file), buffer_(newBuffer(bufferSize)) {}

    int32_t length() override { return KSFileGetEOF(file_); }

private:
    // The buffer outlasts a seek, since parsers mostly come back to what they have just read.
    Bytes bytesAt(int32_t position) override {
        // With 4096 bytes held from 0, a return to 1000 is served from the buffer as 3096 bytes.
        // After a load heldFrom_ equals the position, so the end of the file gives an empty span.
        if (position < heldFrom_ || position >= heldFrom_ + held_) load(position);
        return Bytes(buffer_).first(static_cast<size_t>(held_)).subspan(static_cast<size_t>(position - heldFrom_));
    }

    void load(int32_t position) {
        held_ = 0;  // a read that raises may have overwritten part of the buffer
        KSFileSetPos(file_, position);
        held_ = KSFileRead(file_, buffer_.data(), static_cast<int32_t>(buffer_.size()));
        heldFrom_ = position;
    }

    // Unlike a seek, a flush also gives up the held bytes, so the next fill reads the file itself.
    void dropped(size_t unread) override {
        held_ = 0;
        PositionedReader::dropped(unread);
    }

    KSFile file_;
    Vector<uint8_t> buffer_;
    int64_t heldFrom_ = 0;
    int64_t held_ = 0;
};

class FileWriter final : public KSStmRec {
public:
    // Starts at the end of the file, so the bytes are appended unless the caller seeks.
    FileWriter(KSFile file, uint16_t bufferSize)
        : file_(file), buffer_(newBuffer(bufferSize)), position_(KSFileGetEOF(file)) {
        setWriteBuffer(buffer_);
    }

    int32_t tell() override { return saturate<int32_t>(position_ + static_cast<int64_t>(unwritten())); }

    int32_t length() override {
        const int32_t written = KSFileGetEOF(file_);
        // Unwritten bytes can reach past the end of the file: 30 of them at position 90 make a
        // file of 100 bytes 120 long, but at position 40 it stays at 100.
        return unwritten() == 0 ? written : std::max(written, tell());
    }

    bool seek(int32_t position) override {
        if (position == tell()) return !failed();
        // The buffered bytes belong at the old position and must go out before it changes.
        if (!flush()) return false;
        position_ = position;
        return true;
    }

private:
    bool writeOut(Bytes bytes) override {
        KSFileSetPos(file_, saturate<int32_t>(position_));
        position_ += KSFileWrite(file_, bytes.data(), static_cast<int32_t>(bytes.size()));
        return true;
    }

    KSFile file_;
    Vector<uint8_t> buffer_;
    int64_t position_;  // where the buffer's first byte goes
};

}  // namespace
}  // namespace vern

using namespace vern;

KSStm KSMemStmRdOpen(const void* data, int32_t length) {
    return entry([&]() -> KSStm {
        // Null data is accepted when the length is zero or negative, which opens an empty stream.
        // The data is not copied and must last as long as the stream.
        requireArgument(data != nullptr || length <= 0);
        return newStream<MemoryReader>(Bytes(static_cast<const uint8_t*>(data), size_t(std::max(length, 0))));
    });
}

KSStm KSFileStmRdOpen(KSFile file, uint16_t bufferSize) {
    return entry([&]() -> KSStm { return newStream<FileReader>(&checked(file), bufferSize); });
}

KSStm KSFileStmWrOpen(KSFile file, uint16_t bufferSize) {
    return entry([&]() -> KSStm { return newStream<FileWriter>(file, bufferSize); });
}
