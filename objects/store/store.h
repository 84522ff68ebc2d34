// The objects of one document, kept within a storage budget.
//
// An indirect object, or a direct one outside any container, is the root of a tree whose other members are its direct
// parts. A tree is in memory whole or not at all. While it is away its entries stay chained in breadth-first order,
// so that when it is parsed again each part gets its old id back.
//
// Any allocation may make the store drop things. An Entry or a Body is therefore good only until the next call that
// may allocate, unless it was fetched under a Lock that is still held.
#pragma once

#include <algorithm>

#include "objects/errors.h"
#include "objects/store/draft.h"
#include "objects/store/entry_table.h"

namespace vern::objects {

class Store {
public:
    Store(OvoDocRec& doc, uint32_t slot, int32_t pageBytes);
    ~Store();

    // Keeps in memory whatever is fetched while it lives. The outermost one enforces the budget as it ends, sparing
    // the same things.
    class [[nodiscard]] Lock {
    public:
        explicit Lock(Store& store);
        ~Lock();
        Lock(const Lock&) = delete;

    private:
        Store& store_;
    };

    OvoDocRec& doc() const { return doc_; }
    uint32_t slot() const { return slot_; }
    SpillFile& spill() { return spill_; }
    EntryTable& table(ObjectId id) { return isIndirectId(id) ? indirect_ : direct_; }
    EntryTable& indirectTable() { return indirect_; }
    ObjectId indirectId(uint32_t number) const { return makeId(slot_, true, number); }

    // The entry as it stands, which may be Unread. `edit` is for a caller who will change it.
    Entry& fetch(ObjectId id) {
        Entry* entry = table(id).touch(indexOf(id), now_);
        return entry ? *entry : pageIn(id);
    }
    Entry& edit(ObjectId id);
    // The entry, with its cross-reference line read.
    Entry& entryAt(ObjectId id) {
        Entry& entry = fetch(id);
        return entry.home != Home::Unread ? entry : readLine(id);
    }

    // The entry of the object that `obj` names; null if there is none, or no longer.
    Entry* find(OvoObj obj) {
        if (indexOf(obj.body) >= table(obj.body).count()) return beyondTable(obj.body);
        Entry& entry = entryAt(obj.body);
        return entry.inUse() && entry.generation == generationOf(obj) ? &entry : nullptr;
    }
    // The same, with the object parsed if its type was not known.
    Entry* findTyped(OvoObj obj) {
        Entry* entry = find(obj);
        return entry && entry->type == kUnknownType ? load(obj) : entry;
    }
    // Its contents; null if it is not a composite.
    Body* body(OvoObj obj) {
        Entry* entry = find(obj);
        if (entry && !entry->body) entry = load(obj);
        if (!entry || !entry->body) return nullptr;
        entry->body->lastUse = now_;
        return entry->body;
    }
    // The entry of `value`, which stands in a slot of the loaded `container`, if it is one of that tree's parts.
    Entry* partOf(ObjectId container, OvoObj value);
    // The root of the tree that the entry belongs to.
    ObjectId rootOf(ObjectId id);

    OvoObj createIndirect(OvoObj scalar);
    OvoObj create(BodyPtr body, bool indirect);
    OvoObj createDirect(Draft draft);
    void replaceBody(ObjectId id, BodyPtr body);

    // Notes that the object, which is in memory, no longer matches any copy of it.
    void markChanged(ObjectId id);
    // Destroys an object that has no parts left, or a direct root together with its parts.
    void free(ObjectId id);
    void freeTree(OvoObj root);
    // Forgets every object.
    void clear();

    // The pointer that a host gets to a string stays good at least until it asks for another.
    char* lend(Body& string);

    // Trimming. None of these raises.
    int64_t cost() const { return indirect_.cost() + direct_.cost(); }
    uint64_t lastUse() const { return lastUse_; }
    // Drops unchanged objects, the longest unused first, and answers the bytes given back.
    int64_t giveBack(int64_t bytes);
    // The same for an amount that is not known: what a page of entries takes, as many allocations ask for no more.
    int64_t giveBackSome() { return giveBack(int64_t(std::max(indirect_.pageSize(), direct_.pageSize()))); }
    void unload(OvoObj obj);
    // Drops all that was read from the document's file.
    void forgetFileContents();

private:
    ObjectId directId(uint32_t index) const { return makeId(slot_, false, index); }
    Entry& resident(ObjectId id) { return *table(id).peek(indexOf(id)); }

    Entry& pageIn(ObjectId id);
    Entry& readLine(ObjectId id);
    Entry* beyondTable(ObjectId id) const;
    ObjectId newEntry(bool indirect);
    ObjectId takeFreeEntry(bool indirect);
    void attach(ObjectId id, BodyPtr body);

    Entry* load(OvoObj obj);
    void adopt(ObjectId root, Draft& draft);
    ObjectId partAfter(ObjectId previous, ObjectId root);

    void chainParts(ObjectId root);
    bool treeUnusedFor(ObjectId root, uint32_t age);
    void dropTree(ObjectId root);
    bool spillTree(ObjectId root);
    void trim(int64_t target, uint32_t leastAge, bool spillChanges);
    void enforceBudget();

    OvoDocRec& doc_;
    const uint32_t slot_;
    SpillFile spill_;
    EntryTable indirect_;
    EntryTable direct_;
    BodyPtr lent_;

    uint32_t now_ = 0;  // Advances with each outermost Lock, so what is locked is what was last used now.
    int locks_ = 0;
    uint64_t lastUse_ = 0;  // On the clock that all documents share.
    int64_t nextTrim_ = 0;  // While the budget cannot be met: the cost at which to try again.
    bool trimming_ = false;
};

}  // namespace vern::objects
