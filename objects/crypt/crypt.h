// The 40-bit encryption of PDF files: RC4, under keys that MD5 derives for each object.
#pragma once

#include <array>

#include <vern/types.h>

#include "support/bytes.h"

namespace vern::objects {

// The RC4 key of one object's strings and data. Empty when they are not encrypted.
struct ObjectKey {
    std::array<uint8_t, 10> storage = {};
    uint8_t length = 0;

    Bytes bytes() const { return {storage.data(), length}; }
    explicit operator bool() const { return length != 0; }
};

class DocumentKey {
public:
    static constexpr size_t kMaxLength = 5;

    DocumentKey() = default;  // No encryption.
    // Keeps the first kMaxLength bytes of `key`.
    DocumentKey(Bytes key, bool perObjectKeys);
    DocumentKey(const DocumentKey&) = default;
    DocumentKey& operator=(const DocumentKey&) = default;
    ~DocumentKey();  // Wipes it.

    ObjectKey forObject(uint32_t number, uint16_t generation) const;
    bool operator==(const DocumentKey&) const = default;

private:
    std::array<uint8_t, kMaxLength> bytes_ = {};
    uint8_t length_ = 0;
    bool perObjectKeys_ = false;
};

// Encrypts or decrypts `source` into `target`, which may be the same bytes.
void OvoRC4Buffer(Bytes source, uint8_t* target, Bytes key);

// Decrypts at most `length` bytes of `source`; all of it if that is negative.
KSStm RC4StmRdOpen(KSStm source, int32_t length, Bytes key);
KSStm RC4StmWrOpen(KSStm target, Bytes key);

}  // namespace vern::objects
