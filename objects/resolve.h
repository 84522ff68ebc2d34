// From a value to what it names.
#pragma once

#include "objects/store/store.h"
#include "objects/system.h"

namespace vern::objects {

// Raises the error for an object that should have been of this type.
[[noreturn, gnu::cold]] void OvoRaiseTypeError(OvoObjType expected);

// Null for a direct scalar, and for an object whose document is gone.
inline Store* storeOf(OvoObj obj) { return isDirectScalar(obj) ? nullptr : gSystem.stores[slotOf(obj.body)]; }

// The contents of a composite, good until the next call that may allocate; null for any other object.
inline Body* findBody(OvoObj obj) {
    Store* store = storeOf(obj);
    return store ? store->body(obj) : nullptr;
}

inline Body& bodyOf(OvoObj obj, OvoObjType type) {
    Body* body = findBody(obj);
    if (!body || body->type != type) OvoRaiseTypeError(type);
    return *body;
}

// The dictionary of a stream; any other object itself.
inline OvoObj dictOf(OvoObj obj) {
    if (statedType(obj) == OvoDict) return obj;
    Body* body = findBody(obj);
    return body && body->type == OvoStream ? body->slots()[0] : obj;
}

}  // namespace vern::objects
