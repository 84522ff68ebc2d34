// What a font's name says about it.
#pragma once

#include <string_view>

#include "fontengine/font_desc.h"

namespace vern::fontengine {

// "MyFontMM_385_575" is MyFontMM at the design coordinates 385 and 575.
struct InstanceName {
    std::string_view base;
    DesignVector coordinates{};
    int coordinateCount = 0;
};

// Blanks separate as well as "_", and a field that is not a number other than 0 is passed over.
// The name of a subset (ABCDEF+Name) is all base.
InstanceName T1ParseInstanceName(const char* name);

// The font server names a re-encoded variant with "$" and a number. No such font is ever opened by name.
bool isVariantName(std::string_view name);

}  // namespace vern::fontengine
