// The outline. An item's Count is the number of descendants that it shows or, negated, would show if it were opened.
#include <algorithm>

#include <vern/support/notifications.h>

#include "document/cycle_guard.h"
#include "document/document.h"
#include "document/navigation/edits.h"
#include "document/navigation/handles.h"
#include "support/memory/hash_map.h"
#include "support/scope.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

constexpr HandleKind kBookmark{[](OvoObj obj) { return !isNull(obj); }, DocError::BadBookmark};
constexpr ChangeProtocol kChange{PDBookmarkWillChangeBROADCAST, PDBookmarkDidChangeBROADCAST};

constexpr int32_t kVisibleLimit = 32000;
constexpr int32_t kAnyDepth = -1;

// Wide, so that no sum of a file's counts overflows.
int64_t countOf(PDBookmark item) { return isNull(item) ? 0 : getInteger(item, "Count"_atom, 0); }

void setCount(PDBookmark item, int64_t count) {
    OvoDictPut(item, "Count"_atom, directInteger(saturate<int32_t>(count)));
}

// The positions taken by an item and what it shows.
int64_t extentOf(PDBookmark item) { return std::max<int64_t>(countOf(item), 0) + 1; }

// Visits them, nearest first, until `visit` answers false.
void forEachAncestor(PDBookmark item, FunctionRef<bool(PDBookmark)> visit) {
    for (CycleGuard guard; !isNull(item = OvoDictGet(item, "Parent"_atom)) && visit(item);) {
        require(!guard.revisits(item), DocError::BadBookmark);
    }
}

PDBookmark topOf(PDBookmark item) {
    PDBookmark top = item;
    forEachAncestor(item, [&](PDBookmark ancestor) {
        top = ancestor;
        return true;
    });
    return top;
}

// Makes the counts above an item follow as it shows `gain` more descendants. The first closed ancestor hides the rest.
void passUp(PDBookmark item, int64_t gain) {
    forEachAncestor(item, [&](PDBookmark ancestor) {
        const int64_t count = countOf(ancestor);
        setCount(ancestor, count < 0 ? count - gain : count + gain);
        return count >= 0;
    });
}

// The item that follows all of this one's descendants.
PDBookmark afterSubtree(PDBookmark item) {
    for (CycleGuard guard; !isNull(item) && !guard.revisits(item); item = OvoDictGet(item, "Parent"_atom)) {
        if (const auto next = lookUp(item, "Next"_atom)) return *next;
    }
    return kNull;
}

// Skips whole subtrees, by their counts, so the cost is not that of the distance.
PDBookmark PDBookmarkStep(PDBookmark item, int64_t distance) {
    // Going back may overshoot into the previous sibling's subtree; going forward then makes up for it.
    for (CycleGuard guard; distance < 0;) {
        if (isNull(item) || guard.revisits(item)) return kNull;
        const std::optional<OvoObj> previous = lookUp(item, "Prev"_atom);
        distance += previous ? extentOf(*previous) : 1;
        item = previous ? *previous : OvoDictGet(item, "Parent"_atom);
    }
    for (CycleGuard guard; distance > 0;) {
        if (isNull(item) || guard.revisits(item)) return kNull;
        const int64_t extent = extentOf(item);
        const bool inside = distance < extent;
        distance -= inside ? 1 : extent;
        item = inside ? OvoDictGet(item, "First"_atom) : afterSubtree(item);
    }
    return item;
}

bool hasTitle(PDBookmark item, std::string_view title) {
    const std::optional<OvoObj> own = lookUp(item, "Title"_atom);
    return own ? LockedString(*own).text() == title : title.empty();
}

PDBookmark findByTitle(PDBookmark start, std::string_view title, int32_t maxDepth) {
    struct Pending {
        PDBookmark item;
        int32_t depth;
    };
    Vector<Pending> pending{{start, 0}};
    HashSet<uint64_t> seen;
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        if (!kBookmark.isValid(item) || !seen.insert(identityOf(item)).second) continue;
        if (hasTitle(item, title)) return item;
        if (depth > 0) pending.push_back({OvoDictGet(item, "Next"_atom), depth});
        if (maxDepth == kAnyDepth || depth < maxDepth) pending.push_back({OvoDictGet(item, "First"_atom), depth + 1});
    }
    return kNull;
}

PDBookmark addEmptyOutline(PDDocRec& doc) {
    const ScopeExit restore([mark = DirtyMark(doc.catalog)] { mark.restore(); });
    const OvoObj root = OvoNewDict(doc.objects(), true, 2);
    setCount(root, 0);
    OvoDictPut(root, "Type"_atom, directName("Outlines"_atom));
    OvoDictPut(doc.catalog, "Outlines"_atom, root);
    return root;
}

PDBookmark neighbour(PDBookmark item, KSAtom link) {
    return entry([&] { return follow(item, link); });
}

}  // namespace

PDBookmark PDDocGetBookmarkRoot(PDDoc doc) {
    return entry([&] {
        if (isNull(checked(doc).outlines)) doc->outlines = addEmptyOutline(*doc);
        return doc->outlines;
    });
}

KSBool PDBookmarkIsValid(PDBookmark bookmark) { return kBookmark.isValid(bookmark); }

OvoObj PDBookmarkGetOvoObj(PDBookmark bookmark) { return kBookmark.validOrNull(bookmark); }

PDBookmark PDBookmarkFromOvoObj(OvoObj obj) {
    return entry([&] { return kBookmark.checked(obj); });
}

KSBool PDBookmarkEqual(PDBookmark bookmark, PDBookmark other) { return OvoObjEqual(bookmark, other); }

int32_t PDBookmarkGetTitle(PDBookmark bookmark, char* buffer, uint32_t size) {
    return entry([&] {
        const std::optional<OvoObj> title = lookUp(bookmark, "Title"_atom);
        return title ? copyStringTo(*title, buffer, size) : 0;
    });
}

PDAction PDBookmarkGetAction(PDBookmark bookmark) { return OvoDictGetAction(bookmark); }

PDBookmark PDBookmarkGetParent(PDBookmark bookmark) { return neighbour(bookmark, "Parent"_atom); }
PDBookmark PDBookmarkGetFirstChild(PDBookmark bookmark) { return neighbour(bookmark, "First"_atom); }
PDBookmark PDBookmarkGetLastChild(PDBookmark bookmark) { return neighbour(bookmark, "Last"_atom); }
PDBookmark PDBookmarkGetNext(PDBookmark bookmark) { return neighbour(bookmark, "Next"_atom); }
PDBookmark PDBookmarkGetPrev(PDBookmark bookmark) { return neighbour(bookmark, "Prev"_atom); }

KSBool PDBookmarkHasChildren(PDBookmark bookmark) { return !isNull(PDBookmarkGetFirstChild(bookmark)); }

int32_t PDBookmarkGetIndent(PDBookmark bookmark) {
    return entry([&] {
        int32_t ancestors = 0;
        forEachAncestor(bookmark, [&](PDBookmark) {
            ++ancestors;
            return true;
        });
        return std::max(ancestors - 1, 0);
    });
}

PDBookmark PDBookmarkGetByTitle(PDBookmark bookmark, const char* title, int32_t length, int32_t maxDepth) {
    return entry([&] {
        requireArgument(title || length <= 0);
        return length < 0 ? kNull : findByTitle(bookmark, {title, size_t(length)}, maxDepth);
    });
}

int32_t PDBookmarkGetCount(PDBookmark bookmark) {
    return entry([&] { return int32_t(extentOf(bookmark) - 1); });
}

KSBool PDBookmarkIsOpen(PDBookmark bookmark) { return PDBookmarkGetCount(bookmark) > 0; }

void PDBookmarkSetOpen(PDBookmark bookmark, KSBool open) {
    entry([&] {
        const int64_t gain = -countOf(bookmark);
        if (open ? gain <= 0 : gain >= 0) return;
        const int64_t visible = countOf(topOf(bookmark));
        require(!open || visible + gain < kVisibleLimit, DocError::TooManyBookmarks);

        const DirtyMark mark(bookmark);
        kChange.run(bookmark, "Count"_atom, [&] {
            setCount(bookmark, gain);
            passUp(bookmark, gain);
            mark.restore();
        });
    });
}

PDBookmark PDBookmarkGetItemPriv(PDDoc doc, int32_t position) {
    return entry([&] { return PDBookmarkStep(checked(doc).outlines, int64_t(position) + 1); });
}

PDBookmark PDBookmarkGetItemRelative(PDBookmark bookmark, int32_t distance) {
    return entry([&] { return PDBookmarkStep(bookmark, distance); });
}

PDBookmark PDBookmarkGetNextInSeq(PDBookmark bookmark) { return PDBookmarkGetItemRelative(bookmark, 1); }
PDBookmark PDBookmarkGetPrevInSeq(PDBookmark bookmark) { return PDBookmarkGetItemRelative(bookmark, -1); }
