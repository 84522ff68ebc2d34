// Turns the bytes of a Type 1 font program into a LoadedFont.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "fontengine/loaded_font.h"
#include "fontengine/standard_names.h"
#include "support/bytes.h"

namespace vern::fontengine {

// The engine keeps one, so that the ids it makes up are distinct.
class FontLoader {
public:
    // Fonts loaded from now on show StandardEncoding through these codes.
    void setStandardNames(const StandardNames& names) { standardNames_ = names; }

    // `program` is the whole font without PFB segment headers; nothing of it is kept.
    // Answers nothing for a bad font and when memory runs out, and never throws.
    std::optional<LoadedFont> loadFontProgram(Bytes program);

private:
    static constexpr uint32_t kFirstMadeUpID = 0xF80000;

    StandardNames standardNames_;
    uint32_t nextUniqueID_ = kFirstMadeUpID;
};

}  // namespace vern::fontengine
