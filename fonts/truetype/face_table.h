#pragma once

#include <vern/surface.h>

#include "support/memory/hash_map.h"

namespace vern::fonts {

// The installed TrueType faces, by the names that documents give them: "TimesNewRoman,BoldItalic".
class FaceTable {
public:
    // Null when there is none of that name. The first call lists the system's faces.
    const VernLogFont* find(std::string_view name);
    // Of two faces with one name, the first stays.
    void add(const VernLogFont& font);

private:
    HashMap<String, VernLogFont> faces_;
    bool isListed_ = false;
};

String withoutSpaces(std::string_view name);

}  // namespace vern::fonts
