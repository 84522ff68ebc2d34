#pragma once

#include <string_view>

#include <vern/support/atoms.h>

#include "support/atoms/predefined.h"

namespace vern {

void KSAtomInitialize();
void KSAtomShutdown();

KSAtom intern(std::string_view text);

// KSAtomNull when the text is no atom.
KSAtom findAtom(std::string_view text);

// Stays valid until shutdown, and is followed by a zero.
std::string_view atomText(KSAtom atom);

// A predefined atom as a constant: "Root"_atom. Any other text does not compile.
consteval KSAtom operator""_atom(const char* text, size_t length) {
    KSAtom atom = 0;
    while (kPredefinedAtoms[atom].size() != length || kPredefinedAtoms[atom] != text) ++atom;
    return atom;
}

}  // namespace vern
