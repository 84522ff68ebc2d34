#pragma once

#include <optional>

#include "document/document.h"
#include "support/memory/hash_map.h"

namespace vern::document {

// Finds a document's pages by number and their numbers by page: through its hint tables if it has any that hold, and
// otherwise through the tree. No walk looks further among a node's kids than it must, and none looks twice, so a tree
// that is edited by hand afterwards goes unnoticed.
class PageTree {
public:
    explicit PageTree(PDDocRec& doc) : doc_(doc) {}
    void setRoot(OvoObj root) { root_ = root; }

    int32_t count();
    // The dictionary of a page. Raises the reason if there is none.
    OvoObj find(int32_t number);
    int32_t numberOf(OvoObj page);

private:
    struct Kid {
        OvoObj node;
        int32_t end;  // the pages in it and in the kids before it
    };

    // The kids of one node, as far as they have been counted.
    struct Branch {
        int32_t total() const { return kids.empty() ? 0 : kids.back().end; }

        Vector<Kid> kids;
        HashMap<uint64_t, int32_t> pagesBefore;  // by a kid's identity
    };

    static bool countNextKid(OvoObj node, Branch& branch);
    OvoObj descendTo(int32_t number);
    int32_t pagesBefore(OvoObj kid, OvoObj parent);

    PDDocRec& doc_;
    OvoObj root_{};
    std::optional<int32_t> count_;
    HashMap<uint64_t, Branch> branches_;  // by a node's identity
};

// The dictionary of a page; null if the tree is damaged there. Raises for a number outside the document, and what
// `isTransient`.
OvoObj PageTreeGetPageObj(PDDocRec& doc, int32_t number);

// Counts the pages below a node anew, fills in every Count, Parent and missing Type on the way, and answers the count.
int32_t PageTreeRepair(OvoObj root);

}  // namespace vern::document
