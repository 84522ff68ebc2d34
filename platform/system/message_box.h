#pragma once

#include <string_view>

namespace vern::platform {

// Tells the user something, as one line on standard error.
void messageBox(std::string_view caption, std::string_view text);

}  // namespace vern::platform
