#pragma once

#include "document/linear/hint_tables.h"
#include "support/files/range_list.h"

namespace vern::document {

// Lets any page of a linearized file be found, and its bytes be asked for, without those of the other pages. The hints
// are read when first needed, and dropped for good once they prove unreadable or wrong; whoever is answered nothing
// here turns to the page tree. Only what `isTransient` is raised.
class Linearization {
public:
    Linearization(KSFile file, OvoDoc objects, const LinearLayout& layout);

    const LinearLayout& layout() const { return layout_; }

    // Both also ask for the page's bytes.
    std::optional<OvoObj> findPage(int32_t number);
    std::optional<int32_t> numberOfPage(OvoObj page);

    // Asks the file system, in one request, for all that a page needs, in the order in which it does.
    void requestPage(int32_t number);
    // The same for the page that an indirect object belongs to, if any does and it is not the file's first.
    void requestPageOf(OvoObj obj);

private:
    const HintTables* hints();
    HintTables readHints() const;
    OvoObj readPageAt(int32_t offset) const;

    void addPage(KSRangeList& ranges, const HintTables& tables, const HintTables::Page& page);
    void addGroup(KSRangeList& ranges, const HintTables& tables, uint32_t index) const;
    int64_t xrefBlockOf(int32_t line) const;

    KSFile file_;
    OvoDoc objects_;
    LinearLayout layout_;
    std::optional<HintTables> tables_;  // kept even when dropped: a caller further up may be reading them
    bool hintsDropped_ = false;
    bool mainXRefRequested_ = false;
    std::optional<OvoObj> firstPage_;
};

// Reads the first bytes of a file. For a linearized one, asks for its first page; for any other, asks for the rest of
// it and answers null.
Owned<Linearization> PDLinearOpen(KSFile file, OvoDoc objects);

}  // namespace vern::document
