#!/usr/bin/python3
"""Writes resources/usual_glyph_names.h: the usual glyph name of each character beyond Latin-1 that has one, as
the glyph list for new fonts gives it (fontTools ships that list), with the two ligatures that older fonts name
too. A glyph name that spells a character's number stands for the glyph of that name. Run it from the project's
root with Debian's python3 when fontTools brings a newer list."""
from fontTools import agl

LAST_LATIN1 = 0xFF
LIGATURES = {0xFB01: 'fi', 0xFB02: 'fl'}

names = {character: name for character, name in agl.UV2AGL.items() if character > LAST_LATIN1}
names.update(LIGATURES)
rows = ''.join('    {0x%04X, "%s"},\n' % (character, names[character]) for character in sorted(names))
with open('resources/usual_glyph_names.h', 'w') as out:
    out.write(f'''// Written by tools/usual_glyph_names.py: do not edit. The usual glyph name of each character beyond Latin-1 that
// has one, by character.
#pragma once

#include <utility>

namespace vern::resources {{

inline constexpr std::pair<char32_t, const char*> kUsualNamesBeyondLatin1[] = {{
{rows}}};

}}  // namespace vern::resources
''')
