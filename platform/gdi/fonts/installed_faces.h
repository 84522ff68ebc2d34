// The TrueType files of this machine. They are listed on the first question, without starting FreeType.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <vern/surface.h>

namespace vern::gdi {

class Typeface;

struct InstalledFace {
    VernLogFont font;
    std::string path;                        // POSIX
    mutable std::weak_ptr<Typeface> opened;  // while anyone uses it
};

// Sorted by family; within one, upright before italic and light before heavy.
std::span<const InstalledFace> installedFaces();
std::span<const InstalledFace> installedFaces(std::string_view family);

// Frees the list, so that the next question looks at the directories again.
void forgetInstalledFaces();

}  // namespace vern::gdi
