// The host's one-byte codes are those of the Windows Latin character set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vern::gdi {

// That character set is Latin-1 but for these. Its five unused codes stand for themselves.
constexpr char32_t characterOfHostCode(uint8_t code) {
    constexpr uint8_t kFirst = 0x80;
    constexpr std::u16string_view kOthers = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
    static_assert(kOthers.size() == 32);
    return code >= kFirst && size_t(code - kFirst) < kOthers.size() ? kOthers[code - kFirst] : code;
}

}  // namespace vern::gdi
