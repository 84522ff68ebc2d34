#pragma once

#include "document/page.h"
#include "support/memory/containers.h"

namespace vern::document {

// A document's page records: one for each page that is held, and a few more that are kept in case they are wanted
// again.
class PageList {
public:
    explicit PageList(PDDocRec& doc) : doc_(doc) {}

    // Neither touches the document's own count.
    PDPageRec& acquire(int32_t number);
    void release(PDPageRec& page);

    // Drops every page's content, and frees the records that are not held. True if any content was freed.
    bool purge();

private:
    struct Slot {
        PDPageRec* record = nullptr;
        PageMarks marks;
    };

    PDPageRec& spareRecord();
    void hold(PDPageRec& page);
    void load(PDPageRec& page);
    void keepMarks(const PDPageRec& page);
    void vacate(PDPageRec& page);

    PDDocRec& doc_;
    Vector<Slot> slots_;  // by page number, up to the highest acquired: keeping marks then needs no memory
    Vector<Owned<PDPageRec>> records_;
    size_t heldRecords_ = 0;
};

}  // namespace vern::document
