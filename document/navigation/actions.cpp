#include <vern/document/actions.h>

#include "document/navigation/handles.h"
#include "document/navigation/text_ranges.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

bool isBareDestination(OvoObj obj) { return isName(obj) || isArray(obj); }

bool isActionDict(OvoObj obj) { return isDictWith<"S"_atom>(obj); }

constexpr HandleKind kAction{[](OvoObj obj) { return isBareDestination(obj) || isActionDict(obj); },
                             DocError::BadAction};

// Whatever goes wrong in `read` is reported as a bad action.
template <class Read>
auto readAction(Read&& read) {
    return entry([&] {
        try {
            return read();
        } catch (const Error&) {
            raise(DocError::BadAction);
        }
    });
}

// Reads an object and so many levels of what it holds. Entering a destination would pull in the page tree.
void preload(OvoObj obj, int levels) {
    const OvoObjType type = OvoObjGetType(obj);
    if (levels == 0) return;
    if (type == OvoStream) {
        preload(OvoStreamDict(obj), levels - 1);
    } else if (type == OvoArray) {
        for (const OvoObj element : elements(obj)) preload(element, levels - 1);
    } else if (type == OvoDict) {
        for (const auto [key, value] : pairs(obj))
            preload(value, key == "D"_atom || key == "Dest"_atom ? 0 : levels - 1);
    }
}

}  // namespace

PDAction OvoDictGetAction(OvoObj dict) {
    return readAction([&] { return getEither(dict, "Dest"_atom, "A"_atom); });
}

KSBool PDActionIsValid(PDAction action) { return kAction.isValid(action); }

OvoObj PDActionGetOvoObj(PDAction action) { return kAction.validOrNull(action); }

PDAction PDActionFromOvoObj(OvoObj obj) {
    return entry([&] { return kAction.checked(obj); });
}

KSBool PDActionEqual(PDAction action, PDAction other) { return OvoObjEqual(action, other); }

KSAtom PDActionGetSubtype(PDAction action) {
    return readAction([&] {
        if (isBareDestination(action)) return "GoTo"_atom;
        return isDict(action) ? nameOr(OvoDictGet(action, "S"_atom), KSAtomNull) : KSAtomNull;
    });
}

PDViewDest PDActionGetDest(PDAction action) {
    return isBareDestination(action) ? action : readAction([&] { return OvoDictGet(action, "D"_atom); });
}

PDFileSpec PDActionGetFileSpec(PDAction action) { return OvoDictGet(action, "F"_atom); }

PDAction PDActionGetNext(PDAction action) {
    return orElse(kNull, [&] { return isDict(action) ? OvoDictGet(action, "Next"_atom) : kNull; });
}

KSBool PDActionHasTextSelect(PDAction action) {
    return orElse(false, [&] { return isActionDict(action) && PDRangeGetCount(action) > 0; });
}

PDTextSelect PDActionGetTextSelect(PDAction action, PDPage page) {
    return orElse<PDTextSelect>(nullptr,
                                [&] { return isActionDict(action) ? PDRangeGetTextSelect(action, page) : nullptr; });
}

void PDActionPreload(PDAction action) {
    entry([&] {
        if (isDict(action)) preload(action, 2);
    });
}
