/*
 * Looks up settings by section and key in a profile file, preferring the copy in the profile
 * directory to the one in the library directory. The public functions resolve the file name afresh
 * on each lookup, so a file that appears in the profile directory takes effect at the next one.
 * Errors stop at `caught`, which leaves the caller with the fallback, or with null for a path.
 */
#include <vern/fonts/platform.h>

#include "platform/system/directories.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "support/bytes.h"
#include "support/error.h"
#include "support/memory/containers.h"

using namespace vern;

namespace {

String profilePath(const char* fileName) {
    requireArgument(fileName != nullptr);
    const String own(platform::joinPath(platform::profileDirectory(), fileName));
    // The library path comes back unchecked, so it may name a file that does not exist.
    return platform::fileExists(own) ? own : String(platform::joinPath(platform::libraryDirectory(), fileName));
}

// However short the buffer, the list ends with two zeros.
int32_t copyKeys(const String& path, const char* section, char* buffer, int32_t size) {
    String keys;
    for (const platform::ProfileEntry& entry : platform::profileSection(path, section)) (keys += entry.key) += '\0';
    // Keys `a` and `bc` take five bytes with their zeros: a size of 6 leaves room for the closing
    // zero, while 5 sends the list to the shortened copy below.
    if (std::ssize(keys) < size) return copyToBuffer(keys, buffer, size);
    buffer[size - 1] = '\0';
    return copyToBuffer(keys, buffer, size - 1);
}

}  // namespace

char* WFGetPrivateProfilePath(const char* fileName) {
    char* path = nullptr;
    caught([&] { path = KSallocstrcpy(profilePath(fileName).c_str()); });
    return path;
}

int32_t WFGetPrivateProfileInt(const char* section, const char* key, int32_t fallback, const char* fileName) {
    int32_t value = fallback;
    if (section && key) caught([&] { value = platform::profileInt(profilePath(fileName), section, key, fallback); });
    return value;
}

int32_t WFGetPrivateProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                  int32_t size, const char* fileName) {
    if (!buffer || size < 1) return 0;
    // Stays -1 until something is read, so a key that is present but empty gives length 0 and not
    // the fallback.
    int32_t length = -1;
    const auto read = [&] {
        if (!key) {
            length = copyKeys(profilePath(fileName), section, buffer, size);
        } else if (const auto value = platform::profileString(profilePath(fileName), section, key)) {
            length = copyToBuffer(*value, buffer, size);
        }
    };
    if (section) caught(read);
    return length >= 0 ? length : copyToBuffer(fallback ? fallback : "", buffer, size);
}
