// Reading a document's objects through the exported interface, as the commands that look into them do.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vern/vern.h>

namespace vern::host {

using Entries = std::vector<std::pair<OvoObj, OvoObj>>;

inline bool isA(OvoObj obj, OvoObjType type) { return OvoObjGetType(obj) == type; }

// The entry of a dictionary or of a stream's dictionary; the null object for anything else.
OvoObj entryOf(OvoObj dict, KSAtom key);
OvoObj entryOf(OvoObj dict, const char* key);

bool isName(OvoObj obj, std::string_view name);
bool hasName(OvoObj dict, const char* key, std::string_view name);

// The keys and values of a dictionary, none if it is not one. May raise.
Entries entriesOf(OvoObj dict);
// Those of the dictionary under `category`, such as a page's "XObject".
Entries entriesOf(OvoObj resources, const char* category);
// What the resources hold under the name in that category, as the form Fm0 among the XObjects; else the null object.
OvoObj named(OvoObj resources, const char* category, const std::string& name);

}  // namespace vern::host
