// Where things are on this machine, as full paths in the form of paths.h. A host can change them: <vern/platform.h>.
#pragma once

#include <string>
#include <vector>

namespace vern::platform {

// Holds this library. For a program that has the engine linked in, the `lib` beside its own folder.
std::string libraryDirectory();
// Holds the Type 1 fonts, and their metrics in PFM.
std::string fontDirectory();
// Holds the user's profile files.
std::string profileDirectory();
std::string tempDirectory();

// POSIX paths of the directories in and below which TrueType fonts are installed.
std::vector<std::string> trueTypeDirectories();

}  // namespace vern::platform
