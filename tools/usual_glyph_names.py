#!/usr/bin/python3
"""Writes resources/usual_glyph_names.h: the usual glyph name of each character beyond Latin-1 that has one, with the
two ligatures that older fonts name too. The glyph list for new fonts gives the name where it has the character;
for the others (Cyrillic, Hebrew, Arabic, ...) the full glyph list gives the names that older fonts use, and of
those the "afii" one, which is what the fonts of that age, the URW ones among them, call the glyph. fontTools ships
both lists. A glyph name that spells a character's number stands for the glyph of that name. Run it from the
project's root with Debian's python3 when fontTools brings newer lists."""
import subprocess
from collections import defaultdict

from fontTools import agl

LAST_LATIN1 = 0xFF
LIGATURES = {0xFB01: 'fi', 0xFB02: 'fl'}


def older_names():
    """Each character of the full list that one name stands for alone, with all of its names."""
    names = defaultdict(list)
    for line in agl._aglText.splitlines():
        if not line or line.startswith('#'):
            continue
        name, characters = line.split(';')
        characters = characters.split()
        if len(characters) == 1:
            names[int(characters[0], 16)].append(name)
    return names


def preferred(candidates):
    afii = sorted(name for name in candidates if name.startswith('afii'))
    return afii[0] if afii else sorted(candidates)[0]


names = {character: name for character, name in agl.UV2AGL.items() if character > LAST_LATIN1}
for character, candidates in older_names().items():
    if character > LAST_LATIN1 and character not in names:
        names[character] = preferred(candidates)
names.update(LIGATURES)

# The names are kept in one text, each ended by a zero byte, and the tables hold where each begins: a table of
# pointers would cost the library a relocation for each of them.
characters = sorted(names)
offsets, text = {}, []
at = 0
for character in characters:
    offsets[character] = at
    text.append('    "%s\\0"\n' % names[character])
    at += len(names[character]) + 1
by_character = ''.join('    {0x%04X, %d},\n' % (character, offsets[character]) for character in characters)
by_name = ''.join('    %d,\n' % characters.index(character)
                  for character in sorted(characters, key=lambda character: names[character]))
with open('resources/usual_glyph_names.h', 'w') as out:
    out.write(f'''// Written by tools/usual_glyph_names.py: do not edit. The usual glyph name of each character beyond Latin-1 that
// has one, by character, and the order of the same rows by name.
#pragma once

#include <cstdint>

namespace vern::resources {{

// Each name ended by a zero byte.
inline constexpr char kUsualNameText[] =
{''.join(text)};

struct UsualName {{
    char32_t character;
    uint32_t at;  // in kUsualNameText
}};

inline constexpr UsualName kUsualNamesBeyondLatin1[] = {{
{by_character}}};

// Indexes of kUsualNamesBeyondLatin1, in the order of the names.
inline constexpr uint16_t kUsualNamesByName[] = {{
{by_name}}};

static_assert(sizeof(kUsualNamesByName) / sizeof(kUsualNamesByName[0]) ==
              sizeof(kUsualNamesBeyondLatin1) / sizeof(kUsualNamesBeyondLatin1[0]));

}}  // namespace vern::resources
''')
# The project's own layout, as for every other source.
subprocess.run(['clang-format', '-i', 'resources/usual_glyph_names.h'], check=True)
