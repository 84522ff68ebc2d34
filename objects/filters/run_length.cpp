/*
 * Expands run-length data into a buffer, one run after another, for as long as the longest
 * possible run still fits.
 */
#include <cstring>

#include "objects/filters/decoder.h"
#include "objects/filters/filters.h"

namespace vern::objects {
namespace {

class RunLengthDecoder final : public Decoder {
public:
    explicit RunLengthDecoder(KSStm source) : Decoder(source) {}

private:
    static constexpr int kEndOfData = 128;
    static constexpr size_t kLongestRun = 128;

    Bytes decode() override {
        size_t count = 0;
        while (count + kLongestRun <= sizeof buffer_ && !ended()) count += decodeRun(buffer_ + count);
        return {buffer_, count};
    }

    size_t decodeRun(uint8_t* out) {
        const int code = source().get();
        if (code == kEnd || code == kEndOfData) {
            end();
            return 0;
        }
        const bool literal = code < kEndOfData;
        // Codes 0 to 127 announce one byte more than their value. If the data stops short, the
        // bytes that did come are still handed out.
        const size_t wanted = literal ? code + 1 : 1, got = source().read(out, wanted);
        if (got < wanted) fail();
        if (literal || got == 0) return got;

        // Codes 129 to 255 repeat one byte 128 down to 2 times; 253 gives 4.
        const size_t repeats = 257 - code;
        std::memset(out, out[0], repeats);
        return repeats;
    }

    uint8_t buffer_[2048];
};

}  // namespace

KSStm RLStmRdOpen(KSStm source) { return newStream<RunLengthDecoder>(source); }

}  // namespace vern::objects
