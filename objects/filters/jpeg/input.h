// The bytes of a JPEG file, as markers, as the fields of segments and as entropy-coded bits.
#pragma once

#include <cstring>

#include "objects/errors.h"
#include "objects/filters/jpeg/faults.h"
#include "support/streams/stream.h"

namespace vern::objects::jpeg {

inline void check(bool condition) { require(condition, ObjectError::BadJpeg); }
// Raises BadJpeg for an image that is sound but of a kind that is not decoded here.
[[noreturn, gnu::cold]] void refuse(JpegFault fault);

enum Marker : uint8_t {
    kBaselineFrame = 0xC0,
    kExtendedFrame = 0xC1,
    kHuffmanTables = 0xC4,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kQuantizers = 0xDB,
    kRestartInterval = 0xDD,
    kFirstApplication = 0xE0,
    kColorTransform = 0xEE,
    kLastApplication = 0xEF,
    kComment = 0xFE,
    kMarkerPrefix = 0xFF,
};

// Entropy-coded bits. Small enough to stay in registers while a block is decoded.
struct Bits {
    uint64_t word = 0;  // from the top down; zeros stand in after a marker
    int count = 0;      // negative once such zeros have been used
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;  // of the source's buffer, which has not been told about `next`

    uint32_t peek(int n) const { return word >> (64 - n); }
    void skip(int n) { word <<= n, count -= n; }
};

class Input {
public:
    explicit Input(KSStm source) : source_(*source) {}

    uint8_t byte();

    // Skips to the next marker. Nothing after the end of the image is ever read.
    uint8_t marker();

    // Ends a stretch of entropy-coded data.
    void drop(Bits& bits);

    // Makes sure of a code and its magnitude bits, unless a marker comes first. Raises when no bit is left.
    [[gnu::always_inline]] void refill(Bits& bits) {
        constexpr int kEnough = 32;
        if (bits.count >= kEnough) return;
        if (uint32_t word; bits.end - bits.next >= ptrdiff_t(sizeof word)) {
            std::memcpy(&word, bits.next, sizeof word);
            const bool hasPrefix = (~word - 0x01010101) & word & 0x80808080;
            if (!hasPrefix) [[likely]] {
                bits.word |= uint64_t(__builtin_bswap32(word)) << (kEnough - bits.count);
                bits.count += kEnough;
                bits.next += sizeof word;
                return;
            }
        }
        bits = refillByBytes(bits);
    }

private:
    static constexpr int kNoMarker = 0;

    Bits refillByBytes(Bits bits);
    void settle(Bits& bits);
    int codeAfterPrefix();

    KSStmRec& source_;
    int pending_ = kNoMarker;  // met among the bits; the end of the data counts as one
};

// The fields of one segment. Reading more than it holds raises.
class Segment {
public:
    explicit Segment(Input& input);

    int left() const { return left_; }
    uint8_t byte();
    uint16_t word();
    std::pair<uint8_t, uint8_t> nibbles();
    void skip(int count);

private:
    Input& input_;
    int left_ = 2;
};

}  // namespace vern::objects::jpeg
