// One section of the type manager's profile, whose lines read "font name=metrics file,program file".
#pragma once

#include <string_view>

#include "support/memory/hash_map.h"

namespace vern::fonts {

enum class FontFileKind { Metrics, Program };

class FontList {
public:
    // The profile lists a multiple-master font under its menu name; its real one is in its metrics file.
    enum class Keys { AsWritten, FromMetrics };

    FontList(std::string_view profile, std::string_view section, Keys keys);

    // Empty when the profile does not say. Case does not matter in the name.
    std::string_view pathOf(std::string_view fontName, FontFileKind kind) const;

private:
    HashMap<String, String> files_;  // by name in upper case
};

}  // namespace vern::fonts
