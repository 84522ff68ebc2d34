/*
 * Decodes and encodes LZW data, whose codes grow from 9 to 12 bits as the table fills. The decoder
 * turns each code into its string in buffer_, adds a table entry made of the previous string and
 * one more byte, and then lets the predictor work over the whole buffer. The encoder runs the
 * predictor first, then extends the current string for as long as its hash table knows the result,
 * and writes a code when it does not. Both keep their place between calls, so input may be cut
 * anywhere.
 */
#include <cstring>

#include "objects/access.h"
#include "objects/filters/decoder.h"
#include "objects/filters/predictor.h"

namespace vern::objects {
namespace {

constexpr int kClear = 256;
constexpr int kEndOfData = 257;
constexpr int kFirstFree = 258;
constexpr int kCodeCount = 4096;
constexpr int kFirstWidth = 9;
constexpr int kLastWidth = 12;
constexpr int kNone = -1;

// How far the table has grown, which the two sides must agree on to the code.
struct Growth {
    int earlyChange;
    int width = kFirstWidth;
    int nextFree = kFirstFree;

    void reset() { *this = {earlyChange}; }
    // With an earlyChange of 1 the width goes from 9 to 10 at code 511, with 0 at 512. The decoder
    // passes its next free code after counting up and the encoder before, because the decoder
    // defines each entry one code later; so both widen after the same code.
    void widenAt(int code) { width += code == (1 << width) - earlyChange && width < kLastWidth; }
};

class LZWDecoder final : public Decoder {
public:
    LZWDecoder(KSStm source, const LZWParams& params)
        : Decoder(source), predictor_(params), state_{.growth = {uint8_t(params.earlyChange)}} {
        for (int byte = 0; byte < kClear; ++byte) table_[byte] = {.tail = uint64_t(byte), .length = 1};
    }

private:
    static constexpr size_t kPiece = sizeof(uint64_t);
    static constexpr size_t kFillSize = 4096;

    // A string is kept in pieces of eight bytes, so that most are written with a single store.
    struct [[gnu::packed]] Entry {
        // The string's first byte is the lowest of the piece, which on a little-endian machine is
        // also the first in memory, as write needs.
        uint64_t tail;  // the last, perhaps partial, piece
        uint16_t head;  // the code of the whole pieces before it
        uint16_t length;
    };

    struct State {
        Growth growth;
        int previous = kNone;
        uint32_t bits = 0;
        int bitCount = 0;
    };

    Bytes decode() override {
        size_t count = 0;
        while (count == 0 && !ended()) count = decodeFrom(source().available());
        predictor_.decode({buffer_, count});
        return {buffer_, count};
    }

    // Takes no byte that it does not need: an inline image is followed by content.
    size_t decodeFrom(Bytes input) {
        if (input.empty()) fail();
        State s = state_;
        size_t used = 0, count = 0;
        while (count < kFillSize) {
            // Fewer than 12 bits are held when a byte is added, so at most 19 count; older ones
            // above them are masked off below.
            for (; s.bitCount < s.growth.width && used < input.size(); s.bitCount += 8)
                s.bits = s.bits << 8 | input[used++];
            if (s.bitCount < s.growth.width) break;
            s.bitCount -= s.growth.width;
            const int code = s.bits >> s.bitCount & ((1 << s.growth.width) - 1);

            // Right after a clear there is no previous string, so a code must already be defined.
            // Later it may also equal nextFree, the entry that expand is about to make.
            if (code == kClear) {
                s.growth.reset();
                s.previous = kNone;
            } else if (code == kEndOfData || code > s.growth.nextFree - (s.previous == kNone)) {
                code == kEndOfData ? end() : fail();
                break;
            } else {
                count += expand(code, s, buffer_ + count);
            }
        }
        source().consume(used);
        state_ = s;
        return count;
    }

    // Writes the code's string and defines the next entry, which needs this string's first byte
    // and so comes second. After code 97, "a", a code 258 that is still undefined gives "aa", and
    // entry 258 becomes "aa" too. Once all 4096 codes are taken, decoding goes on with the table
    // as it is.
    size_t expand(int code, State& s, uint8_t* out) {
        // The code that is about to be defined stands for the previous string and its own first byte.
        const bool undefined = code == s.growth.nextFree;
        size_t length = write(undefined ? s.previous : code, out);
        if (undefined) out[length++] = out[0];

        if (s.previous != kNone && s.growth.nextFree < kCodeCount) {
            table_[s.growth.nextFree] = extended(s.previous, out[0]);
            s.growth.widenAt(++s.growth.nextFree);
        }
        s.previous = code;
        return length;
    }

    size_t write(int code, uint8_t* out) const {
        const size_t length = table_[code].length;
        // Goes from the last piece back to the first, since an entry knows only what comes before
        // it. A string of 19 bytes is stored at offsets 16, 8 and 0. Whole pieces are written, so
        // up to seven bytes after the string are overwritten as well.
        for (size_t offset = (length - 1) / kPiece * kPiece;; offset -= kPiece, code = table_[code].head) {
            const uint64_t piece = table_[code].tail;
            std::memcpy(out + offset, &piece, kPiece);
            if (offset == 0) return length;
        }
    }

    Entry extended(int code, uint64_t byte) const {
        const Entry& entry = table_[code];
        const size_t inTail = entry.length % kPiece;
        const uint16_t length = entry.length + 1;
        // The old string consists of whole pieces, so it becomes the head of a new one. Otherwise
        // the tail is copied with the byte put in: after 10 bytes, 2 are in the tail and the new
        // one goes to bits 16 to 23.
        if (inTail == 0) return {byte, uint16_t(code), length};
        return {entry.tail | byte << 8 * inTail, entry.head, length};
    }

    Predictor predictor_;
    State state_;
    Entry table_[kCodeCount];
    // The last string starts at offset 4095 at the latest and is shorter than kCodeCount; the
    // extra piece takes what write stores beyond its end.
    uint8_t buffer_[kFillSize + kCodeCount + kPiece];
};

class LZWEncoder final : public KSStmRec {
public:
    LZWEncoder(KSStm target, const LZWParams& params)
        : KSStmRec(target), predictor_(params), growth_{uint8_t(params.earlyChange)} {
        setWriteBuffer(buffer_);
    }

private:
    static constexpr int kLastCodeUsed = 4092;
    // At most 3835 strings, codes 258 to 4092, share 8192 slots, so a search always comes to a
    // free one.
    static constexpr int kSlotBits = 13;
    static constexpr uint32_t kSlotMask = (1 << kSlotBits) - 1;

    bool writeOut(Bytes bytes) override {
        const MutableBytes data(buffer_, bytes.size());
        // The predictor changes the bytes in place, so they are brought into this object's buffer;
        // memmove allows for their being there already.
        std::memmove(data.data(), bytes.data(), bytes.size());
        predictor_.encode(data);
        for (const uint8_t byte : data) current_ = current_ == kNone ? byte : append(byte);
        return !next()->failed();
    }

    // The code of the current string with one more byte; failing that, writes the string and starts another.
    int append(uint8_t byte) {
        // The key takes 20 bits, 12 of code and 8 of byte, which leaves the low 12 bits of a slot
        // for the string's own code. That code is at least 258, so a used slot is never 0.
        const uint32_t key = current_ << 8 | byte;
        uint32_t slot = key * 2654435761U >> (32 - kSlotBits);
        for (; slots_[slot] != 0; slot = (slot + 1) & kSlotMask) {
            if (slots_[slot] / kCodeCount == key) return slots_[slot] % kCodeCount;
        }
        putCode(current_);
        if (growth_.nextFree > kLastCodeUsed) {
            // The clear code still goes out at the old width; only then do the width and the
            // strings start afresh.
            putCode(kClear);
            growth_.reset();
            slots_ = {};
        } else {
            slots_[slot] = key * kCodeCount + growth_.nextFree;
            growth_.widenAt(growth_.nextFree++);
        }
        return byte;
    }

    void putCode(int code) {
        // At most 7 bits are left over from the last code, so 19 are pending at most.
        bits_ = bits_ << growth_.width | code;
        for (bitCount_ += growth_.width; bitCount_ >= 8; bitCount_ -= 8) next()->put(bits_ >> (bitCount_ - 8));
    }

    bool finish() override {
        if (current_ != kNone) {
            putCode(current_);
            growth_.widenAt(growth_.nextFree);  // The decoder will have added an entry for it.
        }
        putCode(kEndOfData);
        // Fills the last byte up with zero bits.
        if (bitCount_ > 0) next()->put(bits_ << (8 - bitCount_));
        return !next()->failed();
    }

    Predictor predictor_;
    Growth growth_;
    int current_ = kNone;
    // Output opens with a clear code, held here as pending bits until the first putCode sends it
    // on.
    uint32_t bits_ = kClear;
    int bitCount_ = kFirstWidth;
    std::array<uint32_t, kSlotMask + 1> slots_ = {};  // a string's key above its code; 0 is free
    uint8_t buffer_[2048];
};

// Without a dictionary the defaults of LZWParams hold.
LZWParams readParams(OvoObj dict) {
    LZWParams params;
    if (!isDict(dict)) return params;
    const auto read = [&](KSAtom key, uint16_t& value) { value = getInteger(dict, key, value); };
    read("Predictor"_atom, params.predictor);
    read("Columns"_atom, params.columns);
    read("Colors"_atom, params.colors);
    read("BitsPerComponent"_atom, params.bitsPerComponent);
    read("EarlyChange"_atom, params.earlyChange);
    return params;
}

}  // namespace

KSStm LZWStmRdOpen(KSStm source, OvoObj decodeParms) { return newStream<LZWDecoder>(source, readParams(decodeParms)); }

KSStm LZWStmWrOpen(KSStm target, const LZWParams* params) {
    return newStream<LZWEncoder>(target, params ? *params : LZWParams());
}

}  // namespace vern::objects
