#include "document/navigation/edits.h"

#include "document/document.h"
#include "objects/access.h"
#include "support/scope.h"

namespace vern::document {

OvoDoc objectsOf(OvoObj holder) {
    const OvoDoc objects = OvoObjGetDoc(holder);
    require(objects != nullptr, ObjectError::WrongKindOfObject);
    return objects;
}

void requireEditable(OvoObj obj) {
    const OvoDoc objects = objectsOf(obj);
    for (const PDDoc doc : openDocuments()) {
        if (doc->objects() == objects) return doc->requirePermission(kPDPermEdit);
    }
}

void ChangeProtocol::run(OvoObj subject, KSAtom key, FunctionRef<void()> change) const {
    willChange(subject, key);
    const KSErrorCode error = caught(change);
    didChange(subject, key, error);
    raiseIfError(error);
}

DirtyMark::DirtyMark(OvoObj obj) : obj_(obj), wasDirty_(OvoDocIsDirty(objectsOf(obj))) {}

void DirtyMark::restore() const {
    if (const OvoDoc objects = OvoObjGetDoc(obj_)) OvoDocSetDirty(objects, wasDirty_);
}

void putNewArray(OvoObj dict, KSAtom key, int32_t capacity, FunctionRef<void(OvoObj)> fill) {
    const OvoObj array = OvoNewArray(objectsOf(dict), false, capacity);
    ScopeExit discard([&] { OvoObjDestroyTree(array); });
    fill(array);
    OvoDictPut(dict, key, array);
    discard.dismiss();
}

void replaceEntry(OvoObj dict, KSAtom key, OvoObj value) {
    const bool adding = !objects::isNull(value);
    // A value that belongs elsewhere is refused here, while the old one is still in place.
    if (adding) OvoDictPut(dict, key, value);
    if (OvoDictKnown(dict, key)) OvoDictRemove(dict, key);
    if (adding) OvoDictPut(dict, key, value);
}

}  // namespace vern::document
