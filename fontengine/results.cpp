/*
 * Turns an engine failure into a throw that `resultOf` catches, and reports impossible states in a
 * message box.
 */
#include "fontengine/results.h"

#include <cstdio>

#include "platform/system/message_box.h"

namespace vern::fontengine {

void fail(Result result) { throw Failure{result}; }

void CantHappen(uint32_t errorId, const char* message, const char* source, int line) {
    char text[252];
    const int length = errorId == 0
                           ? std::snprintf(text, sizeof text, "CantHappen Abort\n")
                           : std::snprintf(text, sizeof text, "CantHappenMsg Abort with ErrID 0x%x\n>>%.100s\n",
                                           errorId, message ? message : "");
    // The message was cut to 100 characters, so `length` stays below the size of `text` and this
    // print has room to start.
    std::snprintf(text + length, sizeof text - length, ">>in %.200s at line %d", source ? source : "", line);
    platform::messageBox("NQF.DLL", text);
}

}  // namespace vern::fontengine
