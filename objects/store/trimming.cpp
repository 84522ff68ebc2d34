// How the store gives memory back. This runs inside failed allocations, so apart from spilling it allocates nothing.
#include <algorithm>

#include "objects/document.h"
#include "objects/store/pdf_writer.h"
#include "objects/store/store.h"
#include "objects/system.h"
#include "support/scope.h"

namespace vern::objects {
namespace {

// Trimming starts half of this above the budget and ends half of it below, so that it is done in batches.
constexpr int64_t kMaxSlack = 100000;

// Ages are counted in locks, which is to say in loads and changes. The first sweep takes what is older than this.
constexpr uint32_t kGreatAge = 1024;
// The budget leaves younger things alone: a few large objects that are used together would be parsed over and over.
constexpr uint32_t kWorkingSetAge = 4;

}  // namespace

// Brings the chain of a loaded tree up to date. The chain is its own queue.
void Store::chainParts(ObjectId root) {
    Entry* last = &resident(root);
    if (last->home != Home::Memory) return;

    last->nextPart = 0;
    for (ObjectId id = root; indexOf(id) != 0; id = directId(resident(id).nextPart)) {
        for (const OvoObj slot : resident(id).body->slots()) {
            Entry* part = partOf(id, slot);
            if (!part) continue;
            last->nextPart = indexOf(slot.body);
            last = part;
            last->nextPart = 0;
        }
    }
}

bool Store::treeUnusedFor(ObjectId root, uint32_t age) {
    if (now_ - resident(root).body->lastUse < age) return false;
    chainParts(root);
    for (uint32_t index = resident(root).nextPart; index != 0;) {
        const Entry& part = *direct_.peek(index);
        if (now_ - part.body->lastUse < age) return false;
        index = part.nextPart;
    }
    return true;
}

void Store::dropTree(ObjectId root) {
    for (ObjectId id = root; indexOf(id) != 0; id = directId(resident(id).nextPart)) table(id).dropBody(indexOf(id));
}

bool Store::spillTree(ObjectId root) {
    Entry& entry = resident(root);
    return 0 == caught([&] {
               const OvoObj obj = handle(entry.type, entry.generation, root);
               entry.link = uint32_t(spill_.append([&](KSStm stm) { OvoObjWritePDF(*this, obj, stm); }).start);
               entry.home = Home::Spill;
           });
}

// Sweeps with an age that halves each time, which is nearly least-recently-used order without a list to keep.
void Store::trim(int64_t target, uint32_t leastAge, bool spillChanges) {
    if (trimming_) return;
    const ScopedValue busy(trimming_, true);

    for (uint32_t age = kGreatAge; cost() > target; age /= 2) {
        for (const ObjectId first : {indirectId(0), directId(0)}) {
            table(first).forEachLoaded([&](uint32_t index, const Entry& entry) {
                const bool changed = entry.home == Home::Memory;
                if (entry.home == Home::Container || (changed && !spillChanges)) return true;
                if (!treeUnusedFor(first | index, age)) return true;
                if (changed) spillChanges = spillTree(first | index);
                if (entry.home != Home::Memory) dropTree(first | index);
                return cost() > target;
            });
        }
        indirect_.pageOut(now_, age);
        direct_.pageOut(now_, age);
        if (age <= leastAge) return;
    }
}

void Store::enforceBudget() {
    const int64_t slack = std::min(int64_t(gSystem.budget / 2), kMaxSlack);
    const int64_t ceiling = gSystem.budget + slack / 2;
    if (cost() < ceiling) nextTrim_ = 0;
    if (cost() < std::max(ceiling, nextTrim_) || trimming_) return;

    trim(ceiling - slack, kWorkingSetAge, !spill_.appending());
    // If too much is in use, or cannot be written, trying again at every allocation would take quadratic time.
    nextTrim_ = cost() < ceiling ? 0 : cost() + cost() / 8;
}

int64_t Store::giveBack(int64_t bytes) {
    const int64_t before = cost();
    trim(before - bytes, locks_ != 0 ? 1 : 0, false);
    return before - cost();
}

void Store::unload(OvoObj obj) {
    const Entry* entry = table(obj.body).peek(indexOf(obj.body));
    if (locks_ != 0 || trimming_ || !entry || !entry->body || entry->generation != generationOf(obj)) return;
    if (entry->home == Home::Container) return;  // A part leaves with its container.

    const ScopedValue busy(trimming_, true);
    chainParts(obj.body);
    if (entry->home != Home::Memory || spillTree(obj.body)) dropTree(obj.body);
}

void Store::forgetFileContents() {
    indirect_.forEachLoaded([&](uint32_t number, const Entry& entry) {
        const ObjectId root = indirectId(number);
        if (entry.home == Home::File && treeUnusedFor(root, locks_ != 0 ? 1 : 0)) dropTree(root);
        return true;
    });
}

}  // namespace vern::objects
