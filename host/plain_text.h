#pragma once

#include <string>

#include <vern/vern.h>

namespace vern::host {

// The words of a page as UTF-8, in reading order, a line of text for each line of the page.
std::string plainText(PDDoc doc, int32_t pageIndex);

}  // namespace vern::host
