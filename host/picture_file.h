#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include <vern/surface.h>

namespace vern::host {

enum class PictureFormat { PNG, PPM };

// By the extension of a file's name, in either case.
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

// False when the picture did not all get through.
bool writePPM(std::FILE* file, const VernPixels& pixels);

// Throws Failure, and leaves no part of a picture behind.
void savePicture(const std::string& path, PictureFormat format, const VernPixels& pixels, int dpi);

}  // namespace vern::host
