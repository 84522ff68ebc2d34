// Article threads and their rings of beads.
#include "document/cycle_guard.h"
#include "document/navigation/edits.h"
#include "document/navigation/handles.h"
#include "document/page.h"
#include "support/files/errors.h"
#include "support/memory/hash_map.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

// A thread needs only to be a dictionary, while a bead must also have an R entry. The thread test
// therefore lets a bead through, and only the bead test tells the two apart.
constexpr HandleKind kThread{isDict, DocError::BadThread};
constexpr HandleKind kBead{isDictWith<"R"_atom>, DocError::BadBead};

OvoObj threadsOf(PDDoc doc) { return OvoDictGet(checked(doc).catalog, "Threads"_atom); }

OvoObj beadsOf(PDPage page) { return OvoDictGet(checked(page).dict, "B"_atom); }

// Visits each bead once, from `first` on, until `visit` answers false; answers whether it never did. A damaged ring
// may break off, or close on some other bead than the first.
bool forEachBead(PDBead first, FunctionRef<bool(PDBead)> visit) {
    // Remembering every bead, not just the first, is what ends a ring such as A, B, C, B: the
    // second B is refused by the set, after three visits. Comparing with A alone would go round B
    // and C forever.
    HashSet<uint64_t> seen;
    for (PDBead bead = first; !isNull(bead) && seen.insert(identityOf(bead)).second; bead = PDBeadGetNext(bead)) {
        if (!visit(bead)) return false;
    }
    return true;
}

// Appends at the end, so a page lists its beads in the order of the walk, thread by thread and
// along each ring. The bead is not looked up first, which counts on a page that does not list it
// yet.
void addToItsPage(PDBead bead) {
    const OvoObj page = OvoDictGet(bead, "P"_atom);
    if (!OvoDictKnown(page, "B"_atom)) putNewArray(page, "B"_atom, 0, [](OvoObj) {});
    const OvoObj beads = OvoDictGet(page, "B"_atom);
    OvoArrayInsert(beads, OvoArrayLength(beads), bead);
}

// A sample rather than a survey: it looks at the first bead of the first thread, and only at
// whether that bead's page has a B entry at all. A document without threads has nothing to list
// and answers false.
bool firstBeadIsUnlisted(const PDDocRec& doc) {
    const OvoObj threads = OvoDictGet(doc.catalog, "Threads"_atom);
    if (lengthIfArray(threads) == 0) return false;
    const PDBead bead = OvoDictGet(OvoArrayGet(threads, 0), "F"_atom);
    return !OvoDictKnown(OvoDictGet(bead, "P"_atom), "B"_atom);
}

}  // namespace

int32_t PDDocGetNumThreads(PDDoc doc) {
    return orElse(0, [&] { return lengthIfArray(threadsOf(doc)); });
}

PDThread PDDocGetThread(PDDoc doc, int32_t index) {
    return orElse(kNull, [&] { return OvoArrayGet(threadsOf(doc), index); });
}

int32_t PDDocGetThreadIndex(PDDoc doc, PDThread thread) {
    return entry([&] {
        // Checked before the loop, so that a bad thread raises even where the document has no
        // threads to compare it with.
        kThread.checked(thread);
        for (int32_t index = 0; index < PDDocGetNumThreads(doc); ++index) {
            if (PDThreadEqual(PDDocGetThread(doc, index), thread)) return index;
        }
        return -1;
    });
}

KSBool PDThreadIsValid(PDThread thread) { return kThread.isValid(thread); }

OvoObj PDThreadGetOvoObj(PDThread thread) { return kThread.validOrNull(thread); }

PDThread PDThreadFromOvoObj(OvoObj obj) {
    return entry([&] { return kThread.checked(obj); });
}

KSBool PDThreadEqual(PDThread thread, PDThread other) {
    return entry([&] { return OvoObjEqual(kThread.checked(thread), kThread.checked(other)); });
}

PDBead PDThreadGetFirstBead(PDThread thread) {
    return entry([&] { return OvoDictGet(kThread.checked(thread), "F"_atom); });
}

int32_t PDThreadGetNumBeads(PDThread thread) {
    return entry([&] {
        int32_t count = 0;
        // A first bead that is missing or invalid becomes null here, and the walk then visits
        // nothing, which gives 0.
        forEachBead(kBead.validOrNull(PDThreadGetFirstBead(thread)), [&](PDBead) {
            ++count;
            return true;
        });
        return count;
    });
}

int32_t PDThreadGetInfo(PDThread thread, const char* key, char* buffer, uint32_t size) {
    // A size above the signed range is cut to its maximum, where a plain conversion could turn it
    // negative.
    return entry([&] { return PDGetInfo(OvoDictGet(thread, "I"_atom), key, buffer, saturate<int32_t>(size)); });
}

KSBool PDBeadIsValid(PDBead bead) { return kBead.isValid(bead); }

OvoObj PDBeadGetOvoObj(PDBead bead) { return kBead.validOrNull(bead); }

PDBead PDBeadFromOvoObj(OvoObj obj) {
    return entry([&] { return kBead.checked(obj); });
}

KSBool PDBeadEqual(PDBead bead, PDBead other) { return OvoObjEqual(bead, other); }

PDBead PDBeadGetNext(PDBead bead) {
    return entry([&] { return follow(bead, "N"_atom); });
}

PDBead PDBeadGetPrev(PDBead bead) {
    return entry([&] { return follow(bead, "V"_atom); });
}

void PDBeadGetRect(PDBead bead, FixedRect* rect) { OvoDictGetRect(bead, "R"_atom, rect); }

PDThread PDBeadGetThread(PDBead bead) {
    return entry([&] {
        // Only the first bead has to name the thread.
        for (CycleGuard guard; !guard.revisits(bead); bead = PDBeadGetNext(bead)) {
            if (const auto thread = lookUp(bead, "T"_atom)) return *thread;
        }
        return kNull;
    });
}

int32_t PDBeadGetIndex(PDBead bead) {
    return entry([&] {
        int32_t index = -1;
        // The walk breaks off at the bead itself, so the third bead leaves index at 2. If it never
        // breaks off, the bead is not in its thread's ring, and index holds merely the number of
        // the last bead, hence the -1.
        const bool missed = forEachBead(PDThreadGetFirstBead(PDBeadGetThread(bead)), [&](PDBead other) {
            ++index;
            return !OvoObjEqual(other, bead);
        });
        return missed ? -1 : index;
    });
}

PDPage PDBeadAcquirePage(PDBead bead, PDDoc doc) {
    return orElse<PDPage>(nullptr, [&] {
        const OvoObj page = OvoDictGet(bead, "P"_atom);
        // The page comes back acquired, so the caller has to release it. A bead without a page
        // dictionary gives null.
        return isDict(page) ? PDDocAcquirePage(doc, PageTreeGetPageObjNum(page)) : nullptr;
    });
}

int32_t PDPageGetNumBeads(PDPage page) {
    return orElse(0, [&] { return lengthIfArray(beadsOf(page)); });
}

PDBead PDPageGetBead(PDPage page, int32_t index) {
    return orElse(kNull, [&] { return OvoArrayGet(beadsOf(page), index); });
}

KSBool PDDocNeedUpdatePageRefsToBeads(PDDoc doc) {
    return entry([&] {
        if (checked(doc).linearization) return false;
        try {
            return firstBeadIsUnlisted(*doc);
        } catch (const Error& error) {
            // An abort says nothing about the beads and is passed on. Any other failure to read
            // them counts as a need to update.
            if (error.is(FileError::Aborted)) throw;
            return true;
        }
    });
}

void PDDocCreateAllPageRefsToBeads(PDDoc doc) {
    caught([&] {
        for (const PDThread thread : elements(threadsOf(doc))) {
            forEachBead(PDThreadGetFirstBead(thread), [](PDBead bead) {
                // Caught bead by bead, so that one whose page cannot be changed does not keep the
                // later ones from being listed.
                caught([&] { addToItsPage(bead); });
                return true;
            });
        }
    });
}
