#pragma once

#include "document/linear/layout.h"
#include "support/bytes.h"
#include "support/memory/containers.h"

namespace vern::document {

// Where the objects of each page of a linearized file lie. Every position is within the file and every index within
// its table, but that is all that is known of their truth.
struct HintTables {
    // A run of objects: those of one page, or a group that pages share.
    struct Section {
        int32_t offset, length, firstObject;
    };

    struct Reference {
        uint32_t group;
        uint32_t numerator;  // how far into the page it is first needed
    };

    struct Page : Section {
        int32_t objectCount;
        uint32_t firstReference, referenceCount;
    };

    std::span<const Reference> referencesOf(const Page& page) const {
        return std::span(references).subspan(page.firstReference, page.referenceCount);
    }

    Vector<Page> pages;  // ascending by offset, and after the first also by object
    Vector<Section> groups;
    Vector<Reference> references;
    uint32_t firstPageGroups = 0;  // those at the front of `groups` that lie among the first page's objects
    uint64_t denominator = 1;
};

// `object` is the hint stream as the file holds it, dictionary and all. Raises BadHintStream unless it is unfiltered
// and within all bounds.
HintTables PDLinearReadHints(Bytes object, const LinearLayout& layout);

}  // namespace vern::document
