#pragma once

#include <string>
#include <vector>

namespace vern::host {

// Loads shared libraries as plug-ins and takes them through their passes. Throws Failure if one of them fails.
// `paths` must outlive the library. In the notifications that `vern` broadcasts, a document is its PDDoc.
void startPlugIns(const std::vector<std::string>& paths);

}  // namespace vern::host
