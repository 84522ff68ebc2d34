/*
 * Computes the MD5 digest of a message that arrives in pieces of any size. `update` gathers bytes
 * in `pending_` and passes each full block to `transform`, which mixes it into `state_`; `finish`
 * sends the padding the same way and reads the digest from `state_`. The padding changes the
 * state, so an object serves for one message.
 */
#include "objects/crypt/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vern::objects {
namespace {

static_assert(std::endian::native == std::endian::little, "words are copied to and from bytes");

// 2^32 |sin(i + 1)|
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

MD5::~MD5() { explicit_bzero(static_cast<void*>(this), sizeof *this); }

void MD5::transform(const uint8_t* block) {
    uint32_t words[16];
    std::memcpy(words, block, kBlockSize);
    auto [a, b, c, d] = state_;
#pragma GCC unroll 64
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        const uint32_t mixes[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
        // Each round takes the words in another order: step 17 takes word 86 % 16 = 6.
        const int picks[] = {i, 5 * i + 1, 3 * i + 5, 7 * i};
        const uint32_t sum = a + mixes[round] + kSines[i] + words[picks[round] % 16];
        // `sum` is computed before this shift, since it needs the old values of all four.
        a = d, d = c, c = b;
        b += std::rotl(sum, kRotations[round][i % 4]);
    }
    state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
}

MD5& MD5::update(Bytes bytes) {
    while (!bytes.empty()) {
        // After 70 bytes 6 are held, so of 100 more the first turn takes 58 and the second 42.
        const size_t held = length_ % kBlockSize, count = std::min(bytes.size(), kBlockSize - held);
        std::memcpy(pending_.data() + held, bytes.data(), count);
        length_ += count;
        bytes = bytes.subspan(count);
        if (held + count == kBlockSize) transform(pending_.data());
    }
    return *this;
}

MD5::Digest MD5::finish() {
    constexpr uint8_t kPadding[kBlockSize] = {0x80};
    // Taken before the padding, which `update` also adds to `length_`.
    const auto bitCount = std::bit_cast<std::array<uint8_t, 8>>(length_ * 8);
    // From 1 to 64 bytes, leaving 8 for the count: a length of 3 gets 53, and 56 gets 64.
    update({kPadding, kBlockSize - (length_ + bitCount.size()) % kBlockSize});
    update(bitCount);
    return std::bit_cast<Digest>(state_);
}

}  // namespace vern::objects
