// Paths as the engine knows them: C:\docs\a.pdf. Drive C: is the machine's root, and "/" does as well as "\".
#pragma once

#include <string>
#include <string_view>

namespace vern::platform {

bool hasDriveLetter(std::string_view path);

// A full path in drive-and-backslash form, without "." and "..". Network paths (\\server\share\a) stay as they are.
std::string fullPath(std::string_view path);

// The POSIX path of the file. Names that do not exist as spelled are matched without regard to case.
// Empty when the drive or share is not mapped.
std::string nativePath(std::string_view path);

// `name` in `directory`, with one separator between them.
std::string joinPath(std::string_view directory, std::string_view name);

// Lets a letter other than C stand for a POSIX directory; an empty one removes the drive. With a `connection`
// (\\server\share) the drive is remote.
bool mapDrive(char letter, std::string_view directory, std::string_view connection = {});

// What a remote drive is connected to; empty for any other.
std::string driveConnection(char letter);

bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vern::platform
