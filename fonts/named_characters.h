// Producers that number a font's glyphs as they come name each glyph by its character's number, those characters
// too that no host code stands for (uni0416). A program whose codes are characters reaches such a glyph only through
// that character, so it reads the document's codes itself, each as the character that its name means.
#pragma once

#include <array>
#include <cstdint>

namespace vern::fonts {

// By font code, 0 where the code means no known character.
using CodeCharacters = std::array<char32_t, 256>;

// Whether the names, by font code, spell a character for which the code has no host code. `hostCodes` are those
// of the same encoding.
bool namesCharactersBeyondHost(const char* const* glyphNames, const uint16_t* hostCodes);

// The character that each code means: that of its host code, else the one that its name spells or our lists give.
CodeCharacters charactersOf(const char* const* glyphNames, const uint16_t* hostCodes);

}  // namespace vern::fonts
