// The rules for changing annotations, bookmarks and their kin.
#pragma once

#include <vern/types.h>

#include "support/function_ref.h"

namespace vern::document {

// The document in which to make objects for `holder`. Raises for a direct scalar, and once that document is closed.
OvoDoc objectsOf(OvoObj holder);

// Raises NotPermitted if the object belongs to a document that may not be edited.
void requireEditable(OvoObj obj);

// The pair of notifications that goes around a change.
struct ChangeProtocol {
    // Listeners hear of a failure too, which is then raised again. Nothing is rolled back.
    void run(OvoObj subject, KSAtom key, FunctionRef<void()> change) const;

    void (*willChange)(OvoObj, KSAtom);
    void (*didChange)(OvoObj, KSAtom, KSErrorCode);
};

// Remembers whether an object's document was marked as changed, for a change that is only one of view.
class DirtyMark {
public:
    explicit DirtyMark(OvoObj obj);
    void restore() const;

private:
    OvoObj obj_;  // rather than its document, which a listener may close
    bool wasDirty_;
};

// Stores the direct array that `fill` fills. If that fails, the entry stays as it was and nothing is left behind.
void putNewArray(OvoObj dict, KSAtom key, int32_t capacity, FunctionRef<void(OvoObj array)> fill);

// Takes the entry out and, unless `value` is null, adds it anew at the end.
void replaceEntry(OvoObj dict, KSAtom key, OvoObj value);

}  // namespace vern::document
