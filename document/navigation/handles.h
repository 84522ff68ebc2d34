// What the handles that are plain objects have in common: annotations, bookmarks, threads, actions and their kin.
#pragma once

#include "document/errors.h"
#include "objects/access.h"
#include "support/arithmetic.h"

namespace vern::document {

// What `read` answers, or `fallback` if it raises.
template <class Result, class Read>
Result orElse(Result fallback, Read&& read) {
    caught([&] { fallback = read(); });
    return fallback;
}

// What makes an object a handle of one kind. An object that cannot be read is not valid.
struct HandleKind {
    bool isValid(OvoObj obj) const {
        return orElse(false, [&] { return test(obj); });
    }
    OvoObj validOrNull(OvoObj obj) const { return isValid(obj) ? obj : objects::kNull; }
    OvoObj checked(OvoObj obj) const {
        require(isValid(obj), error);
        return obj;
    }

    bool (*test)(OvoObj);
    DocError error;
};

template <KSAtom kKey>
bool isDictWith(OvoObj obj) {
    return objects::isDict(obj) && OvoDictKnown(obj, kKey);
}

// Follows a link such as Next or Parent. Null leads to null.
inline OvoObj follow(OvoObj from, KSAtom link) {
    return objects::isNull(from) ? objects::kNull : OvoDictGet(from, link);
}

inline KSAtom nameOr(OvoObj obj, KSAtom fallback) { return objects::isName(obj) ? OvoNameValue(obj) : fallback; }

inline int32_t lengthIfArray(OvoObj obj) { return objects::isArray(obj) ? OvoArrayLength(obj) : 0; }

// Copies a string object as copyToBuffer does.
inline int32_t copyStringTo(OvoObj string, char* buffer, uint32_t size) {
    return copyToBuffer(objects::LockedString(string).text(), buffer, saturate<int32_t>(size));
}

}  // namespace vern::document
