// The PostScript programs in this folder, without their comments. Each is followed by a zero.
#pragma once

#include <string_view>

namespace vern::resources {

extern const std::string_view kProlog;
extern const std::string_view kSubstitutionFont;

}  // namespace vern::resources
