#pragma once

#include <optional>

#include <vern/surface.h>

#include "platform/system/file.h"

namespace vern::gdi {

// The family, weight and slant of a TrueType file, from a few small reads. Nothing for a file of another kind, or one
// without outlines or without a family name in Latin letters.
std::optional<VernLogFont> readFaceInfo(const platform::File& file);

}  // namespace vern::gdi
