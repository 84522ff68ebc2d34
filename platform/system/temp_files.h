// Temporary files: created empty and exclusively, under a name that cannot be guessed, for their owner's eyes only.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/file.h"

namespace vern::platform {

// Creates a file in the temporary directory and answers its path, or an empty string. Delete it with `removeFile`;
// whatever is left goes when the process ends.
std::string createTempFile(std::string_view prefix);

// The same in `folder`, which is empty or ends with a separator. This file stays until someone deletes it.
std::string createUniqueFile(std::string_view folder);

// A file without a name, which is gone once it is closed.
File openScratchFile();

// Async-signal-safe.
void removeTempFiles();

// For file.cpp: nothing of ours is at this POSIX path any more.
void forgetTempFile(const std::string& native);

}  // namespace vern::platform
