// Streams whose bytes come from, or go to, a client's procedure; and the null stream, whose bytes go nowhere.
#include <algorithm>

#include <vern/errors.h>

#include "support/error.h"
#include "support/streams/stream.h"

namespace vern {
namespace {

constexpr int32_t kBufferSize = 2048;

class ProcedureReader final : public KSStmRec {
public:
    ProcedureReader(KSStmReadProc proc, void* clientData) : proc_(proc), clientData_(clientData) {}

private:
    Bytes fill() override {
        // A negative count is taken as the end of the data, and one above the buffer size is cut
        // to it. After an empty answer the procedure is asked again at the next read.
        const int32_t count = callHost(proc_, reinterpret_cast<char*>(buffer_), kBufferSize, clientData_);
        return {buffer_, static_cast<size_t>(std::clamp(count, 0, kBufferSize))};
    }

    KSStmReadProc proc_;
    void* clientData_;
    uint8_t buffer_[kBufferSize];
};

class ProcedureWriter final : public KSStmRec {
public:
    ProcedureWriter(KSStmWriteProc proc, void* clientData) : proc_(proc), clientData_(clientData) {
        setWriteBuffer(buffer_);
    }

private:
    bool writeOut(Bytes bytes) override {
        const auto count = static_cast<int32_t>(bytes.size());
        // The procedure must take all the bytes at once. Any other answer raises, and makeRoom
        // then marks the stream as failed.
        if (callHost(proc_, reinterpret_cast<const char*>(bytes.data()), count, clientData_) != count) {
            raise(kObjectErrorWriteFailed);
        }
        return true;
    }

    KSStmWriteProc proc_;
    void* clientData_;
    uint8_t buffer_[kBufferSize];
};

// Has both a write buffer and a fill, so it serves readers and writers alike. Reading it never
// reaches an end, so a reader must bring its own limit.
class NullStream final : public KSStmRec {
public:
    NullStream() { setWriteBuffer(discarded_); }

    bool seek(int32_t) override { return true; }
    int32_t tell() override { return 0; }
    int32_t length() override { return 0; }

private:
    static constexpr uint8_t kZeros[256] = {};

    Bytes fill() override { return kZeros; }
    bool writeOut(Bytes) override { return true; }

    uint8_t discarded_[256];
};

}  // namespace
}  // namespace vern

using namespace vern;

KSStm KSProcStmRdOpen(KSStmReadProc proc, void* clientData) {
    return entry([&]() -> KSStm { return newStream<ProcedureReader>(proc, clientData); });
}

// Up to 2048 bytes wait in the buffer, so the procedure is also called during a flush or the
// close, and clientData must last until then.
KSStm KSProcStmWrOpen(KSStmWriteProc proc, void* clientData) {
    return entry([&]() -> KSStm { return newStream<ProcedureWriter>(proc, clientData); });
}

KSStm KSNullStmOpen(void) {
    return entry([]() -> KSStm { return newStream<NullStream>(); });
}
