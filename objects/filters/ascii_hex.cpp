/*
 * Reads pairs of hexadecimal digits as bytes, and writes bytes as such pairs. In the reader,
 * nextDigit finds both the proper end and damage, and records which it was, so that decode can
 * tell what to do with half a byte.
 */
#include "objects/filters/decoder.h"
#include "objects/filters/filters.h"

namespace vern::objects {
namespace {

constexpr size_t kBufferSize = 512;

class HexDecoder final : public Decoder {
public:
    explicit HexDecoder(KSStm source) : Decoder(source) {}

private:
    Bytes decode() override {
        size_t count = 0;
        while (count < kBufferSize && !ended()) {
            const int high = nextDigit();
            if (high == kNoDigit) break;
            const int low = nextDigit();
            // A lone last digit is completed with zero, so "4>" gives 0x40. In "4x" the half byte
            // is dropped.
            if (low != kNoDigit || !badCharacter_) buffer_[count++] = high << 4 | (low == kNoDigit ? 0 : low);
        }
        return {buffer_, count};
    }

    int nextDigit() {
        // A vertical tab is not skipped with the other blanks, so it ends the data as damage.
        int c = source().get();
        while (isSpace(c) && c != '\v') c = source().get();
        const int digit = hexValue(c);
        if (digit == kNoDigit) {
            badCharacter_ = c != '>' && c != kEnd;
            badCharacter_ ? fail() : end();
        }
        return digit;
    }

    static constexpr int kNoDigit = -1;

    bool badCharacter_ = false;
    uint8_t buffer_[kBufferSize];
};

class HexEncoder final : public KSStmRec {
public:
    explicit HexEncoder(KSStm target) : KSStmRec(target) { setWriteBuffer(buffer_); }

private:
    bool writeOut(Bytes bytes) override {
        constexpr char kDigits[] = "0123456789ABCDEF";
        constexpr size_t kBytesPerLine = 32;
        for (const uint8_t byte : bytes) {
            next()->put(kDigits[byte >> 4]);
            next()->put(kDigits[byte & 0xF]);
            // The count runs over the whole stream, so a line has 64 digits however the writes are
            // cut up.
            if (++written_ % kBytesPerLine == 0) next()->writeAll("\r\n");
        }
        return !next()->failed();
    }

    bool finish() override { return next()->put('>'); }

    size_t written_ = 0;
    uint8_t buffer_[kBufferSize];
};

}  // namespace

KSStm AHxStmRdOpen(KSStm source) { return newStream<HexDecoder>(source); }
KSStm AHxStmWrOpen(KSStm target) { return newStream<HexEncoder>(target); }

}  // namespace vern::objects
