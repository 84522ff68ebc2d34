// Between the paths of the default file system (D:\docs\a.pdf) and the device-independent ones of documents
// (/D/docs/a.pdf). A network drive appears there as its server and share.
#pragma once

#include <string_view>

#include "support/memory/containers.h"

namespace vern {

// Relative to the file `relativeTo` when that is on the same drive. `relativeTo` is null for none.
String diPathFromPath(std::string_view path, const char* relativeTo);
String pathFromDIPath(std::string_view diPath, const char* relativeTo);

// Up to and including the last separator; empty when there is none.
inline std::string_view folderOf(std::string_view path) { return path.substr(0, path.find_last_of("\\/") + 1); }

// The text that `makeText` answers, in a block from KSmalloc; null when memory runs out.
template <class MakeText>
char* newText(MakeText makeText) {
    char* copy = nullptr;
    caught([&] { copy = KSallocstrcpy(makeText().c_str()); });
    return copy;
}

}  // namespace vern
