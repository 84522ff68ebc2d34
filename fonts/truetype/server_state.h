#pragma once

#include <array>
#include <optional>

#include "fonts/named_characters.h"
#include "fonts/truetype/face_table.h"
#include "fonts/truetype/font_cache.h"

namespace vern::fonts {

// What a handle of the TrueType server points to.
struct TTFaceRec {
    String name;
    std::optional<gdi::Face> face;         // none while the program is being written
    std::optional<VernLogFont> installed;  // the system's face that it was found as; none for an embedded program
    std::optional<gdi::Face> italic;       // found when text is first slanted
    bool isEmbedded = false;               // false of a copy too
    gdi::CodeMeaning meaning = gdi::CodeMeaning::Characters;  // of an embedded program's codes
    std::array<const char*, 256> glyphNames{};  // the document's, by code, for a program that is being written
    std::optional<CodeCharacters> characters;   // of the codes, where the document names some beyond the host's
    Vector<uint8_t> program;                    // as far as it has arrived
};

struct TTServerState {
    FaceTable faces;
    WFFontCache fonts;
    Vector<int32_t> advances;  // kept from string to string
};

// Null unless the server is running.
extern TTServerState* gTrueTypeServer;

}  // namespace vern::fonts
