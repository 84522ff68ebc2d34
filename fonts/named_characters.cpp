/*
 * Works out which character each font code means, from an encoding's host codes and glyph names
 * together. A host code takes precedence; the name is consulted only where there is none.
 */
#include "fonts/named_characters.h"

#include <vern/fonts/encoding.h>

#include "platform/gdi/fonts/host_characters.h"
#include "resources/numbered_glyphs.h"

namespace vern::fonts {
namespace {

std::optional<char32_t> numberedCharacter(const char* name) {
    return name ? resources::characterOfNumberedName(name) : std::nullopt;
}

}  // namespace

bool namesCharactersBeyondHost(const char* const* glyphNames, const uint16_t* hostCodes) {
    if (!glyphNames || !hostCodes) return false;
    for (size_t code = 0; code < CodeCharacters().size(); ++code) {
        if (hostCodes[code] == kPDNoCode && numberedCharacter(glyphNames[code])) return true;
    }
    return false;
}

// Both arrays are indexed without a null check, so each needs 256 entries, though a single name
// may be null. A name that spells a number is tried before the lists.
CodeCharacters charactersOf(const char* const* glyphNames, const uint16_t* hostCodes) {
    CodeCharacters characters{};
    for (size_t code = 0; code < characters.size(); ++code) {
        if (hostCodes[code] != kPDNoCode) {
            characters[code] = gdi::characterOfHostCode(uint8_t(hostCodes[code]));
        } else if (const char* name = glyphNames[code]) {
            const auto character = numberedCharacter(name);
            characters[code] = character ? *character : resources::characterOfListedName(name).value_or(0);
        }
    }
    return characters;
}

}  // namespace vern::fonts
