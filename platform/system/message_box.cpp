#include "platform/system/message_box.h"

#include <cstdio>
#include <string>

namespace vern::platform {

void messageBox(std::string_view caption, std::string_view text) {
    std::string line = std::string(caption).append(": ").append(text);
    // The text may quote a document, which must not get to steer the terminal.
    for (char& c : line) {
        if (c < ' ' || c > '~') c = ' ';
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace vern::platform
