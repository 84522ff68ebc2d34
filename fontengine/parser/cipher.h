// The Type 1 font format's cipher, which covers the eexec section and, within it, each charstring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "support/bytes.h"

namespace vern::fontengine {

class Decryptor {
public:
    static constexpr uint16_t kEexecKey = 55665;
    static constexpr uint16_t kCharStringKey = 4330;

    explicit Decryptor(uint16_t key) : key_(key) {}

    // Moves the key past bytes whose plain values are of no interest.
    void skip(Bytes cipher) {
        for (uint8_t byte : cipher) key_ = advance(key_, byte);
    }

    // `plain` takes cipher.size() bytes, and may be where they are.
    void decrypt(Bytes cipher, uint8_t* plain);

private:
    static constexpr uint32_t kMultiplier = 52845;
    static constexpr uint32_t kIncrement = 22719;

    static constexpr uint32_t advance(uint32_t key, uint32_t byte) { return (key + byte) * kMultiplier + kIncrement; }

    uint32_t key_;  // only its low 16 bits count
};

inline constexpr int kNotEncrypted = -1;

// Decrypts a charstring into `plain` without its first `lenIV` bytes; answers the length left.
// A negative `lenIV` is taken for kNotEncrypted: the bytes are copied.
size_t T1DecryptCharString(Bytes cipher, int lenIV, uint8_t* plain);

}  // namespace vern::fontengine
