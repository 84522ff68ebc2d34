#include "fontengine/parser/cipher.h"

#include <algorithm>

namespace vern::fontengine {

void Decryptor::decrypt(Bytes cipher, uint8_t* plain) {
    uint32_t key = key_;
    for (uint8_t byte : cipher) {
        *plain++ = static_cast<uint8_t>(byte ^ (key >> 8));
        key = advance(key, byte);
    }
    key_ = key;
}

size_t T1DecryptCharString(Bytes cipher, int lenIV, uint8_t* plain) {
    if (lenIV < 0) {
        std::ranges::copy(cipher, plain);
        return cipher.size();
    }
    const size_t lead = std::min(cipher.size(), static_cast<size_t>(lenIV));
    Decryptor decryptor(Decryptor::kCharStringKey);
    decryptor.skip(cipher.first(lead));
    decryptor.decrypt(cipher.subspan(lead), plain);
    return cipher.size() - lead;
}

}  // namespace vern::fontengine
