/* Atoms: interned strings, so that names compare as numbers. They last from KSInitialize to KSShutdown. */
#ifndef VERN_SUPPORT_ATOMS_H
#define VERN_SUPPORT_ATOMS_H

#include <vern/types.h>

VERN_BEGIN_C

/* The atom of a string, interned if it is new. Raises 2, or 0x40000002 when all 65,535 atoms are taken, and
 * 0x40000003 for no string. */
VERN_API KSAtom KSAtomFromString(const char* text);

/* Whether a string is an atom already. Stores the atom, or KSAtomNull, unless `atom` is null. Raises 0x40000003 for
 * no string. */
VERN_API KSBool KSAtomExistsForString(const char* text, KSAtom* atom);

/* An atom's text, which the library owns; "" for KSAtomNull and for a number that is no atom. */
VERN_API const char* KSAtomGetString(KSAtom atom);

VERN_END_C

#endif
