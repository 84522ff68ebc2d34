/*
 * Encrypts and decrypts with RC4, either a whole buffer at once or as a layer over another stream,
 * and derives the key for each object. Each buffer call and each stream sets up its own cipher
 * from the key bytes. The cipher is a running sequence xored with the data, so the bytes of one
 * stream must pass through it once and in order, and the same operation works both ways.
 */
#include "objects/crypt/crypt.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <vern/objects.h>

#include "objects/crypt/md5.h"
#include "objects/errors.h"
#include "support/streams/stream.h"

namespace vern::objects {
namespace {

constexpr size_t kBufferSize = 4096;

class RC4 {
public:
    explicit RC4(Bytes key) {
        // An empty key would make the modulo below divide by zero.
        require(!key.empty() && key.size() <= state_.size(), ObjectError::CipherFailed);
        std::iota(state_.begin(), state_.end(), 0);
        uint8_t j = 0;
        for (size_t i = 0; i < state_.size(); ++i) {
            j += state_[i] + key[i % key.size()];
            std::swap(state_[i], state_[j]);
        }
    }
    // Unlike a plain memset of a dying object, this is not optimized away.
    ~RC4() { explicit_bzero(state_.data(), state_.size()); }

    void apply(Bytes source, uint8_t* target) {
        // The indices are stored back at the end, so data given in several pieces comes out as if
        // given in one. Both wrap from 255 to 0 by their type.
        uint8_t i = i_, j = j_;
        for (const uint8_t byte : source) {
            j += state_[++i];
            std::swap(state_[i], state_[j]);
            *target++ = byte ^ state_[uint8_t(state_[i] + state_[j])];
        }
        i_ = i, j_ = j;
    }

private:
    std::array<uint8_t, 256> state_;
    uint8_t i_ = 0, j_ = 0;
};

class Decrypter final : public KSStmRec {
public:
    Decrypter(KSStm source, size_t length, Bytes key) : KSStmRec(source), cipher_(key), left_(length) {}

private:
    Bytes fill() override {
        if (left_ == 0) return {};
        const Bytes available = next()->available();
        // With 5000 bytes left and plenty available, one call gives 4096 bytes and the next 904.
        // The result lies in `buffer_` and is overwritten by the next call.
        const size_t count = std::min({available.size(), left_, kBufferSize});
        cipher_.apply(available.first(count), buffer_);
        next()->consume(count);
        left_ -= count;
        return {buffer_, count};
    }

    RC4 cipher_;
    size_t left_;
    uint8_t buffer_[kBufferSize];
};

class Encrypter final : public KSStmRec {
public:
    Encrypter(KSStm target, Bytes key) : KSStmRec(target), cipher_(key) { setWriteBuffer(buffer_); }

private:
    bool writeOut(Bytes bytes) override {
        cipher_.apply(bytes, buffer_);
        require(next()->writeAll({buffer_, bytes.size()}), ObjectError::WriteFailed);
        return true;
    }

    RC4 cipher_;
    uint8_t buffer_[kBufferSize];
};

}  // namespace

DocumentKey::DocumentKey(Bytes key, bool perObjectKeys)
    : length_(std::min(key.size(), kMaxLength)), perObjectKeys_(perObjectKeys) {
    // Unused bytes stay zero, so the defaulted comparison sees equal keys as equal.
    std::copy_n(key.begin(), length_, bytes_.begin());
}

DocumentKey::~DocumentKey() { explicit_bzero(bytes_.data(), bytes_.size()); }

ObjectKey DocumentKey::forObject(uint32_t number, uint16_t generation) const {
    ObjectKey key{.length = length_};
    std::copy_n(bytes_.begin(), length_, key.storage.begin());
    if (perObjectKeys_) {
        // Low bytes first: number 0x012345 with generation 1 gives 45 23 01 01 00.
        const uint8_t identity[] = {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(generation),
                                    uint8_t(generation >> 8)};
        const MD5::Digest digest = MD5().update(key.bytes()).update(identity).finish();
        // Five key bytes and five of identity make 10, which just fills `storage` and is within
        // the digest's 16.
        key.length += sizeof identity;
        std::copy_n(digest.begin(), key.length, key.storage.begin());
    }
    return key;
}

void OvoRC4Buffer(Bytes source, uint8_t* target, Bytes key) { RC4(key).apply(source, target); }

KSStm RC4StmRdOpen(KSStm source, int32_t length, Bytes key) {
    return raisingNoMemory([&] { return newStream<Decrypter>(source, length < 0 ? SIZE_MAX : length, key); });
}

KSStm RC4StmWrOpen(KSStm target, Bytes key) {
    return raisingNoMemory([&] { return newStream<Encrypter>(target, key); });
}

}  // namespace vern::objects

using namespace vern;

void OvoEncryptData(const void* src, uint32_t length, void* dst, const uint8_t* key, uint32_t keyLength) {
    entry([&] {
        requireArgument(src && dst && key);
        objects::OvoRC4Buffer({static_cast<const uint8_t*>(src), length}, static_cast<uint8_t*>(dst),
                              {key, std::min<size_t>(keyLength, objects::DocumentKey::kMaxLength)});
    });
}

void OvoDecryptData(const void* src, uint32_t length, void* dst, const uint8_t* key, uint32_t keyLength) {
    // Xoring with the same sequence again restores the data.
    OvoEncryptData(src, length, dst, key, keyLength);
}
