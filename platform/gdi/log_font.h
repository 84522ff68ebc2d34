// Typefaces by name: making, comparing and listing `VernLogFont`s.
#pragma once

#include <string_view>

#include <vern/surface.h>

namespace vern::gdi {

constexpr int32_t kRegularWeight = 400;
constexpr int32_t kBoldWeight = 700;

constexpr bool isBold(int32_t weight) { return weight > 500; }

// A name that is too long is cut.
VernLogFont makeLogFont(std::string_view family, int32_t weight, bool italic);
std::string_view familyOf(const VernLogFont& font);
bool isSameFace(const VernLogFont& a, const VernLogFont& b);

// Reports one face of each family: for a printer's context those that reside in it, for any other, or null, those of
// the system. The procedure is called directly, and what it throws passes through.
void enumFontFamilies(HDC dc, VernFontEnumProc proc, void* clientData);
// Likewise, every face of one family.
void enumFonts(HDC dc, std::string_view family, VernFontEnumProc proc, void* clientData);

}  // namespace vern::gdi
