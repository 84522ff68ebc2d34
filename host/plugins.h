#pragma once

#include <string>
#include <vector>

namespace vern::host {

// Loads shared libraries as plug-ins and takes them through their passes. Throws Failure if one of them fails.
// `paths` must outlive the library.
void startPlugIns(const std::vector<std::string>& paths);

}  // namespace vern::host
