/*
 * Keeps one process-wide string table and hands out its numbers as atoms, to C++ callers and
 * through a C interface.
 */
#include "support/atoms/atoms.h"

#include "support/atoms/string_table.h"

namespace vern {
namespace {

static_assert(StringTable::kNone == KSAtomNull);
StringTable atoms;

}  // namespace

void KSAtomInitialize() {
    StringTable table;
    // The _atom literal takes a text's position in kPredefinedAtoms as its number, so these must
    // go into an empty table first and in order.
    for (const std::string_view text : kPredefinedAtoms) table.addStatic(text);
    atoms = std::move(table);
}

void KSAtomShutdown() { atoms = {}; }

KSAtom intern(std::string_view text) { return atoms.intern(text); }

KSAtom findAtom(std::string_view text) { return atoms.find(text); }

// The bound also turns away KSAtomNull, a number that intern never gives out.
std::string_view atomText(KSAtom atom) { return atom < atoms.size() ? atoms[atom] : ""; }

}  // namespace vern

using namespace vern;

KSAtom KSAtomFromString(const char* text) {
    return entry([&] {
        requireArgument(text != nullptr);
        return intern(text);
    });
}

KSBool KSAtomExistsForString(const char* text, KSAtom* atom) {
    return entry([&] {
        requireArgument(text != nullptr);
        const KSAtom found = findAtom(text);
        if (atom) *atom = found;
        return KSBool(found != KSAtomNull);
    });
}

const char* KSAtomGetString(KSAtom atom) { return atomText(atom).data(); }
