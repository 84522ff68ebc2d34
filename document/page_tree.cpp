#include "document/page_tree.h"

#include <algorithm>

#include "document/cycle_guard.h"
#include "document/linear/linearization.h"
#include "document/page.h"
#include "objects/access.h"

using namespace vern::objects;

namespace vern::document {
namespace {

bool hasKids(OvoObj node) { return OvoDictKnown(node, "Kids"_atom); }

// Some producers write a Count of 0, or none, and leave the reader to add up the leaves.
int32_t countOfBranch(OvoObj node) {
    const int32_t declared = getInteger(node, "Count"_atom, 0);
    return declared > 0 ? declared : PageTreeRepair(node);
}

int32_t countOfLeaf(OvoObj node) { return std::max(getInteger(node, "Count"_atom, 1), 0); }

// A kid that is missing still takes its place, so that the pages after it keep their numbers.
int32_t countOfKid(OvoObj kid) {
    if (isNull(kid)) return 1;
    return hasKids(kid) ? countOfBranch(kid) : countOfLeaf(kid);
}

// Leaves a sound entry alone, so that the document does not count as changed for it.
void mend(OvoObj node, KSAtom key, OvoObj value) {
    if (!OvoObjEqual(OvoDictGet(node, key), value)) OvoDictPut(node, key, value);
}

void supplyType(OvoObj node) {
    if (OvoDictKnown(node, "Type"_atom)) return;
    OvoDictPut(node, "Type"_atom, directName(hasKids(node) ? "Pages"_atom : "Page"_atom));
}

}  // namespace

int32_t PageTreeRepair(OvoObj root) {
    struct Visit {
        OvoObj node;
        int32_t nextKid = 0;
        int32_t pages = 0;
    };
    Vector<Visit> path{{root}};
    HashSet<uint64_t> entered{identityOf(root)};
    supplyType(root);

    for (;;) {
        Visit& visit = path.back();
        const OvoObj kids = OvoDictGet(visit.node, "Kids"_atom);
        if (visit.nextKid == OvoArrayLength(kids)) {
            const int32_t pages = visit.pages;
            mend(visit.node, "Count"_atom, directInteger(pages));
            path.pop_back();
            if (path.empty()) return pages;
            path.back().pages = saturatingAdd(path.back().pages, pages);
            continue;
        }

        const OvoObj kid = OvoArrayGet(kids, visit.nextKid++);
        const bool isBranch = hasKids(kid);
        if (isBranch) require(entered.insert(identityOf(kid)).second, DocError::BadPageTree);
        supplyType(kid);
        mend(kid, "Parent"_atom, visit.node);
        if (isBranch) {
            path.push_back({kid});
        } else {
            visit.pages = saturatingAdd(visit.pages, countOfLeaf(kid));
        }
    }
}

int32_t PageTree::count() {
    if (doc_.linearization) return doc_.linearization->layout().pageCount;
    if (!count_) count_ = hasKids(root_) ? countOfBranch(root_) : 1;
    return *count_;
}

OvoObj PageTree::find(int32_t number) {
    const RaiseIfBusyScope patient(doc_.file, false);
    if (doc_.linearization) {
        if (const auto page = doc_.linearization->findPage(number)) return *page;
    }
    const OvoObj page = descendTo(number);
    require(isDict(page), DocError::BadPageObject);
    require(numberOf(page) == number, DocError::BadPageTree);
    return page;
}

int32_t PageTree::numberOf(OvoObj page) {
    const RaiseIfBusyScope patient(doc_.file, false);
    if (doc_.linearization) {
        if (const auto number = doc_.linearization->numberOfPage(page)) return *number;
    }
    int32_t number = 0;
    CycleGuard guard;
    OvoObj node = page;
    while (const auto parent = lookUp(node, "Parent"_atom)) {
        require(!guard.revisits(node), DocError::BadPageTree);
        number = saturatingAdd(number, pagesBefore(node, *parent));
        node = *parent;
    }
    return number;
}

// False when there are no more.
bool PageTree::countNextKid(OvoObj node, Branch& branch) {
    const size_t index = branch.kids.size();
    const OvoObj kids = OvoDictGet(node, "Kids"_atom);
    if (index >= size_t(OvoArrayLength(kids))) return false;
    const OvoObj kid = OvoArrayGet(kids, int32_t(index));
    const int32_t pages = countOfKid(kid);

    // While those reads waited for their bytes, the host may have been here before us.
    if (branch.kids.size() == index) {
        branch.pagesBefore.try_emplace(identityOf(kid), branch.total());
        branch.kids.push_back({kid, saturatingAdd(branch.total(), pages)});
    }
    return true;
}

OvoObj PageTree::descendTo(int32_t number) {
    OvoObj node = root_;
    for (CycleGuard guard; isDict(node) && hasKids(node);) {
        require(!guard.revisits(node), DocError::BadPageTree);
        Branch& branch = branches_[identityOf(node)];
        while (branch.total() <= number) require(countNextKid(node, branch), DocError::BadPageObject);

        const auto kid = std::partition_point(branch.kids.begin(), branch.kids.end(),
                                              [&](const Kid& candidate) { return candidate.end <= number; });
        if (kid != branch.kids.begin()) number -= kid[-1].end;
        node = kid->node;
    }
    return node;
}

// All of the parent's pages, if it does not know the kid.
int32_t PageTree::pagesBefore(OvoObj kid, OvoObj parent) {
    Branch& branch = branches_[identityOf(parent)];
    do {
        const auto known = branch.pagesBefore.find(identityOf(kid));
        if (known != branch.pagesBefore.end()) return known->second;
    } while (countNextKid(parent, branch));
    return branch.total();
}

OvoObj PageTreeGetPageObj(PDDocRec& doc, int32_t number) {
    requireArgument(number >= 0 && number < doc.pageCount());
    try {
        return doc.pageTree->find(number);
    } catch (const Error& error) {
        if (isTransient(error)) throw;
        return kNull;
    }
}

OvoObj PageObjGetInheritedAttr(OvoObj dict, KSAtom key) {
    for (CycleGuard guard; !isNull(dict) && !guard.revisits(dict); dict = OvoDictGet(dict, "Parent"_atom)) {
        if (const auto value = lookUp(dict, key)) return *value;
    }
    return kNull;
}

}  // namespace vern::document

using namespace vern;
using namespace vern::document;

int32_t PageTreeGetPageObjNum(OvoObj dict) {
    return entry([&] {
        if (isNull(dict)) return -1;
        return hold(documentOf(dict))->pageTree->numberOf(dict);
    });
}

int32_t PDPageNumFromOvoObj(OvoObj dict) { return PageTreeGetPageObjNum(dict); }
int32_t PDOvoObjToPageNum(OvoObj dict) { return PageTreeGetPageObjNum(dict); }
