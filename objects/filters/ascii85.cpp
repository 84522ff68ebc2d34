/*
 * Turns base-85 text into bytes on reading and bytes into such text on writing, four bytes to five
 * digits. While no group is open, the decoder takes whole groups from the source's buffer; the
 * rest goes character by character through take, which knows blanks, 'z' and the end. Both
 * directions keep an unfinished group in members, so it may span several calls.
 */
#include <array>

#include "objects/filters/decoder.h"
#include "objects/filters/filters.h"

namespace vern::objects {
namespace {

constexpr size_t kBufferSize = 2048;
constexpr uint32_t kBase = 85;
constexpr int kGroupBytes = 4;
constexpr int kGroupDigits = 5;

constexpr bool isDigit85(int c) { return unsigned(c - '!') < kBase; }

class Ascii85Decoder final : public Decoder {
public:
    explicit Ascii85Decoder(KSStm source) : Decoder(source) {}

private:
    Bytes decode() override {
        while (count_ < kBufferSize && !ended()) {
            if (digits_ == 0) takeWholeGroups();
            if (count_ < kBufferSize) take(source().get());
        }
        return {buffer_, std::exchange(count_, 0)};
    }

    // The usual case: five digits in a row, straight from the source's buffer.
    void takeWholeGroups() {
        const Bytes text = source().buffered();
        size_t used = 0;
        for (; used + kGroupDigits <= text.size() && count_ < kBufferSize; used += kGroupDigits) {
            uint32_t value = 0;
            bool allDigits = true;
#pragma GCC unroll 5
            for (const uint8_t c : text.subspan(used).first<kGroupDigits>()) {
                allDigits &= isDigit85(c);
                value = value * kBase + (c - '!');
            }
            // This group stays unconsumed, so take goes through the same characters one by one.
            if (!allDigits) break;
            emit(value, kGroupBytes);
        }
        source().consume(used);
    }

    void take(int c) {
        if (isDigit85(c)) {
            value_ = value_ * kBase + (c - '!');
            digits_ = (digits_ + 1) % kGroupDigits;
            if (digits_ == 0) emit(std::exchange(value_, 0), kGroupBytes);
        } else if (c == 'z' && digits_ == 0) {
            emit(0, kGroupBytes);
        } else if (!isSpace(c) && c != '\b') {
            const bool properEnd = c == kEnd || (c == '~' && source().get() == '>');
            // One digit alone cannot make a byte, so it counts as damage, as does a 'z' inside a
            // group.
            properEnd&& digits_ != 1 && !source().failed() ? endWithShortGroup() : dropAndFail();
        }
    }

    void endWithShortGroup() {
        end();
        if (digits_ == 0) return;
        // Missing digits count as the highest, 84. For "/c" the digits 14 and 66 make 1256, and
        // 1257 * 85 * 85 * 85 - 1 is 771955124, whose top byte, 0x2E, is the one emitted.
        uint32_t value = value_ + 1;
        for (int digit = digits_; digit < kGroupDigits; ++digit) value *= kBase;
        emit(value - 1, digits_ - 1);
    }

    void dropAndFail() {
        count_ = 0;
        fail();
    }

    // Writes four bytes even for a short group, but counts only `bytes` of them. They fit, because
    // count_ is a multiple of four below kBufferSize whenever a group is added.
    void emit(uint32_t value, int bytes) {
        uint8_t* out = buffer_ + count_;
        out[0] = value >> 24, out[1] = value >> 16, out[2] = value >> 8, out[3] = value;
        count_ += bytes;
    }

    uint32_t value_ = 0;
    int digits_ = 0;
    size_t count_ = 0;
    uint8_t buffer_[kBufferSize];
};

class Ascii85Encoder final : public KSStmRec {
public:
    explicit Ascii85Encoder(KSStm target) : KSStmRec(target) { setWriteBuffer(buffer_); }

private:
    bool writeOut(Bytes bytes) override {
        for (const uint8_t byte : bytes) {
            group_ = group_ << 8 | byte;
            if (++held_ == kGroupBytes) writeGroup();
        }
        return !next()->failed();
    }

    void writeGroup() {
        constexpr int kFullLine = 64;
        // Checked before a group, not after, so a line can reach 68 characters: 63 and five more.
        if (lineLength_ >= kFullLine) {
            next()->writeAll("\r\n");
            lineLength_ = 0;
        }
        if (group_ == 0)
            next()->put('z');
        else
            writeDigits(group_, kGroupDigits);
        lineLength_ += group_ == 0 ? 1 : kGroupDigits;
        held_ = 0;
    }

    void writeDigits(uint32_t value, int count) {
        std::array<uint8_t, kGroupDigits> digits;
        for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value /= kBase)
            *digit = '!' + value % kBase;
        for (int i = 0; i < count; ++i) next()->put(digits[i]);
    }

    bool finish() override {
        // The shift pushes out bytes left from earlier groups: one held byte 0x2E becomes
        // 0x2E000000, written as "/c". Even zeros are written as digits here, since 'z' stands for
        // four whole bytes.
        if (held_ > 0) writeDigits(group_ << 8 * (kGroupBytes - held_), held_ + 1);
        return next()->writeAll("~>");
    }

    uint32_t group_ = 0;
    int held_ = 0;
    int lineLength_ = 0;
    uint8_t buffer_[kBufferSize];
};

}  // namespace

KSStm A85StmRdOpen(KSStm source) { return newStream<Ascii85Decoder>(source); }
KSStm A85StmWrOpen(KSStm target) { return newStream<Ascii85Encoder>(target); }

}  // namespace vern::objects
