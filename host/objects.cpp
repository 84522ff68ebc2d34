/*
 * Looks up entries in a document's objects, checking the type before each access. A lookup in
 * something of the wrong type gives the null object or an empty list, so lookups can be chained
 * without tests between them.
 */
#include "host/objects.h"

namespace vern::host {

OvoObj entryOf(OvoObj dict, KSAtom key) {
    return isA(dict, OvoDict) || isA(dict, OvoStream) ? OvoDictGet(dict, key) : OvoNewNull();
}

OvoObj entryOf(OvoObj dict, const char* key) { return entryOf(dict, KSAtomFromString(key)); }

bool isName(OvoObj obj, std::string_view name) { return isA(obj, OvoName) && OvoNameString(obj) == name; }

bool hasName(OvoObj dict, const char* key, std::string_view name) { return isName(entryOf(dict, key), name); }

// The library calls back from inside, where nothing may be thrown, so the entries are gathered first.
Entries entriesOf(OvoObj dict) {
    Entries entries;
    if (!isA(dict, OvoDict)) return entries;
    OvoObjEnum(
        dict,
        [](OvoObj key, OvoObj value, void* gathered) -> KSBool {
            // The callback captures nothing, which lets it pass as a plain function pointer; the
            // vector reaches it through the untyped argument.
            static_cast<Entries*>(gathered)->emplace_back(key, value);
            return true;
        },
        &entries);
    return entries;
}

Entries entriesOf(OvoObj resources, const char* category) { return entriesOf(entryOf(resources, category)); }

OvoObj named(OvoObj resources, const char* category, const std::string& name) {
    // If the category is absent, the inner lookup gives the null object, and so does the outer.
    return entryOf(entryOf(resources, category), KSAtomFromString(name.c_str()));
}

}  // namespace vern::host
