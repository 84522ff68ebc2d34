#pragma once

#include <array>

#include "support/bytes.h"

namespace vern::objects {

// The message digest of RFC 1321: MD5().update(a).update(b).finish().
class MD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    ~MD5();  // Wipes the state, which may hold a password.

    MD5& update(Bytes bytes);
    Digest finish();

private:
    static constexpr size_t kBlockSize = 64;

    void transform(const uint8_t* block);

    std::array<uint32_t, 4> state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    uint64_t length_ = 0;
    std::array<uint8_t, kBlockSize> pending_ = {};
};

}  // namespace vern::objects
