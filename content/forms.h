// Form XObjects, which are parsed once for a document.
#pragma once

#include "content/errors.h"
#include "content/list/display_list.h"
#include "content/machine.h"
#include "document/attachment.h"
#include "support/memory/callbacks.h"

namespace vern::content {

struct PDFormXObjectRec {
    OvoObj stream{};
    FixedRect bbox{};
    FixedMatrix matrix = kIdentityMatrix;
    DisplayList list;            // has been run once, so its text is measured and the XObjects that exist are resolved
    Vector<Machine::Told> told;  // when it was read, to be told again on each page that draws it
};

// The entries FormType, BBox and Matrix. Only the box is required.
int32_t formType(OvoObj stream);
FixedRect formBox(OvoObj stream);
FixedMatrix formMatrix(OvoObj stream);

using HeldForm = Shared<PDFormXObjectRec>;

// Null, after a report, for a form of an unknown type. Raises BadForm for one that cannot be read. The names in a form
// are looked up in the machine's resources, not in its own.
HeldForm PDFormXObjectAcquire(Machine& machine, OvoObj stream);

// Parses a form or a pattern and runs it once from a fresh graphics state. What goes wrong is logged, and `failure` is
// raised in its place, unless it is the busy error or lack of memory. What the parse tells is also kept in `told`.
DisplayList parseAndMeasure(Machine& machine, OvoObj stream, ContentError failure,
                            Vector<Machine::Told>* told = nullptr);

// A document's parsed forms. One that is not held may go inside any allocation.
class PDDocResCache : public document::Attachment {
public:
    HeldForm find(OvoObj stream) const;
    void add(const HeldForm& form);
    void clear();

    PDFont standInFont = nullptr;  // for all that are missing, once one is

private:
    bool purgeOne(int32_t amount);

    HashMap<uint64_t, HeldForm> forms_;
    Vector<uint64_t> order_;  // newest last
    bool changing_ = false;
    MemoryCallback<&PDDocResCache::purgeOne> callback_{this, MemoryPriority::Resources};
};

PDDocResCache& documentResources(PDDoc doc);

}  // namespace vern::content
