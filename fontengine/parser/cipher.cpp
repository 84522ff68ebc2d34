#include "fontengine/parser/cipher.h"

#include <algorithm>

namespace vern::fontengine {

void Decryptor::decrypt(Bytes cipher, uint8_t* plain) {
    uint32_t key = key_;
    size_t i = 0;
    // Each key waits for the one before it, and that wait is most of the time it takes to load a font.
    // The step is linear, so two can be taken for the wait of one.
    for (; i + 1 < cipher.size(); i += 2) {
        const uint32_t first = cipher[i], second = cipher[i + 1];
        plain[i] = uint8_t(first ^ key >> 8);
        plain[i + 1] = uint8_t(second ^ advance(key, first) >> 8);
        key = (key + first) * (kMultiplier * kMultiplier) + advance(kIncrement, second);
    }
    if (i < cipher.size()) {
        const uint32_t last = cipher[i];
        plain[i] = uint8_t(last ^ key >> 8);
        key = advance(key, last);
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
