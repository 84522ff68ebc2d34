/*
 * Finds, makes, destroys and loads the objects of a document, which have their entries in two
 * paged tables. Making an object takes an entry from the free chain or the end of a table, then
 * stores a scalar or attaches a body. Loading parses a whole tree into a draft, and adopt() moves
 * its bodies into entries chained from the last time. Locks span the steps that hold entries
 * across allocations, and the outermost one enforces the budget as it ends.
 */
#include "objects/store/store.h"

#include "objects/document.h"
#include "objects/file/cross_reference.h"
#include "objects/file/object_reader.h"
#include "objects/system.h"

namespace vern::objects {
namespace {

// What an entry counts against the budget.
constexpr int32_t kIndirectEntryCost = 16;
constexpr int32_t kDirectEntryCost = 20;

}  // namespace

Store::Store(OvoDocRec& doc, uint32_t slot, int32_t pageBytes)
    : doc_(doc),
      slot_(slot),
      spill_(gSystem.tempPathProc),
      indirect_(spill_, uint32_t(pageBytes / kXRefLineLength), kIndirectEntryCost),
      direct_(spill_, uint32_t(pageBytes / kXRefLineLength), kDirectEntryCost) {
    gSystem.stores[slot_] = this;
}

Store::~Store() { gSystem.stores[slot_] = nullptr; }

Store::Lock::Lock(Store& store) : store_(store) {
    if (store.locks_++ == 0) ++store.now_;
    store.lastUse_ = ++gSystem.clock;
}

Store::Lock::~Lock() {
    // Still counted while trimming, so that a Lock taken meanwhile is an inner one and neither
    // advances now_ nor trims again.
    if (store_.locks_ == 1) store_.enforceBudget();
    --store_.locks_;
}

Entry& Store::pageIn(ObjectId id) {
    const Lock lock(*this);
    return table(id).pageIn(indexOf(id), now_);
}

Entry& Store::edit(ObjectId id) {
    Entry& entry = fetch(id);
    table(id).markChanged(indexOf(id));
    return entry;
}

Entry& Store::readLine(ObjectId id) {
    const Lock lock(*this);
    if (isIndirectId(id)) OvoDocReadXRefPage(doc_, indexOf(id));
    Entry& entry = fetch(id);
    // Direct entry 0 gets here too, since no line tells of it, and so becomes the head of an empty
    // chain.
    if (entry.home == Home::Unread) entry = Entry::free(kLastGeneration);
    return entry;
}

Entry* Store::beyondTable(ObjectId id) const {
    const uint32_t perPage = direct_.entriesPerPage();
    // With 50 entries a page and a count of 60, direct index 99 is on the last page and gives
    // null; 100 is past it and raises.
    require(isIndirectId(id) || indexOf(id) / perPage <= (direct_.count() - 1) / perPage,
            ObjectError::NoSuchDirectObject);
    return nullptr;
}

Entry* Store::partOf(ObjectId container, OvoObj value) {
    if (!isDirectComposite(value)) return nullptr;
    // The slot of a destroyed part keeps its stale value, whose entry may have gone to another object since.
    Entry* entry = direct_.peek(indexOf(value.body));
    const bool isPart = entry && entry->body && entry->home == Home::Container && entry->container() == container &&
                        entry->generation == generationOf(value);
    return isPart ? entry : nullptr;
}

ObjectId Store::rootOf(ObjectId id) {
    for (;;) {
        const Entry& entry = fetch(id);
        if (entry.home != Home::Container) return id;
        id = entry.container();
    }
}

// ---- Making and destroying ----

// The chain comes from the file, so it may lead anywhere. Cutting each link as it is followed ends a cycle.
ObjectId Store::takeFreeEntry(bool indirect) {
    const ObjectId headId = makeId(slot_, indirect, 0);
    Entry& head = entryAt(headId);
    while (head.nextFree() != 0) {
        const uint32_t index = head.nextFree();
        Entry* candidate = index < table(headId).count() ? &entryAt(headId | index) : nullptr;
        if (!candidate || candidate->home != Home::Free) break;
        // With a chain of 7 then 4, the head now leads to 4 and entry 7 to nothing. An entry of
        // the last generation is unlinked as well, but passed over.
        edit(headId).link = std::exchange(edit(headId | index).link, 0);
        if (candidate->generation != kLastGeneration) return headId | index;
    }
    // The chain led out of range or to an entry that is not Free, so the rest of it is abandoned.
    if (head.nextFree() != 0) edit(headId).link = 0;
    return 0;
}

ObjectId Store::newEntry(bool indirect) {
    ObjectId id = takeFreeEntry(indirect);
    if (id != 0) {
        Entry& entry = edit(id);
        entry = Entry::inMemory(entry.generation);
    } else {
        EntryTable& entries = indirect ? indirect_ : direct_;
        require(entries.count() <= kMaxIndex, GeneralError::LimitExceeded);
        id = makeId(slot_, indirect, entries.count());
        edit(id) = Entry::inMemory(0);
        // Raised last, so that a failure in edit() leaves the count as it was.
        entries.extend(entries.count() + 1);
    }
    if (indirect) doc_.dirty = true;
    return id;
}

void Store::attach(ObjectId id, BodyPtr body) {
    body->lastUse = now_;
    table(id).attach(indexOf(id), std::move(body));
}

void Store::replaceBody(ObjectId id, BodyPtr body) {
    table(id).dropBody(indexOf(id));
    attach(id, std::move(body));
}

OvoObj Store::createIndirect(OvoObj scalar) {
    const Lock lock(*this);
    const ObjectId id = newEntry(true);
    Entry& entry = resident(id);
    entry.type = uint8_t(statedType(scalar));
    entry.value = int32_t(scalar.body);
    return handle(entry.type, entry.generation, id);
}

OvoObj Store::create(BodyPtr body, bool indirect) {
    const Lock lock(*this);
    const ObjectId id = newEntry(indirect);
    attach(id, std::move(body));
    return handle(resident(id).type, resident(id).generation, id);
}

OvoObj Store::createDirect(Draft draft) {
    const Lock lock(*this);
    const ObjectId id = newEntry(false);
    adopt(id, draft);
    return handle(resident(id).type, resident(id).generation, id);
}

void Store::markChanged(ObjectId id) {
    const ObjectId root = rootOf(id);
    // Trees are dropped whole, so a change in a part makes its root Memory, which trimming must
    // spill before it can drop it.
    edit(root).home = Home::Memory;
    if (isIndirectId(root)) doc_.dirty = true;
}

void Store::free(ObjectId id) {
    const Lock lock(*this);
    const ObjectId headId = id & ~kMaxIndex;
    // Reads the head's line first. edit() alone would put the link into an Unread head, and the
    // next entryAt() would read over it.
    entryAt(headId);
    Entry& head = edit(headId);
    Entry& entry = edit(id);

    markChanged(id);
    table(id).dropBody(indexOf(id));
    // 65534 becomes 65535, which takeFreeEntry() never hands out, and 65535 stays as it is.
    const uint16_t generation = entry.generation + (entry.generation != kLastGeneration);
    entry = Entry::free(generation, std::exchange(head.link, indexOf(id)));
}

void Store::freeTree(OvoObj root) {
    const Lock lock(*this);
    if (!body(root)) return;
    entryAt(directId(0));  // From here on nothing can fail.

    chainParts(root.body);
    for (ObjectId id = root.body; indexOf(id) != 0;) {
        Entry& entry = resident(id);
        const ObjectId next = directId(entry.nextPart);
        // The container was freed before its parts. Were this still a Container, markChanged() in
        // free() would climb to that freed entry and turn it back to Memory.
        entry.home = Home::Memory;
        free(id);
        id = next;
    }
}

void Store::clear() {
    indirect_.clear();
    direct_.clear();
}

char* Store::lend(Body& string) {
    lent_ = string.share();
    return string.chars();
}

// ---- Loading ----

Entry* Store::load(OvoObj obj) {
    if (Entry& entry = fetch(obj.body); entry.type <= OvoName) return &entry;

    const ObjectId root = rootOf(obj.body);
    // A copy, since the entry may change during the read. The draft is used if there is still no
    // body and home and link are the same; otherwise it is thrown away.
    const Entry before = fetch(root);
    require(before.home == Home::File || before.home == Home::Spill, SyntaxError::FreeObject);
    Draft draft = readObject(doc_, root, before);

    // The host may have run while the file was being read, and have loaded or changed this very object.
    const Lock lock(*this);
    Entry& entry = fetch(root);
    if (!entry.body && entry.home == before.home && entry.link == before.link) {
        if (isDirectScalar(draft.value)) {
            entry.type = uint8_t(statedType(draft.value));
            entry.value = int32_t(draft.value.body);
        } else {
            adopt(root, draft);
        }
    }
    Entry* loaded = find(obj);
    if (loaded && loaded->body) loaded->body->lastUse = now_;
    return loaded;
}

// The entry that follows `previous` in the tree's chain: the one from last time, or else a new one.
ObjectId Store::partAfter(ObjectId previous, ObjectId root) {
    if (const uint32_t index = fetch(previous).nextPart; index != 0) return directId(index);

    const ObjectId id = newEntry(false);
    resident(id).home = Home::Container;
    // Leads rootOf() straight to the root until adopt() fills in the real container, in case a
    // step between them raises.
    resident(id).link = root;
    edit(previous).nextPart = indexOf(id);
    return id;
}

void Store::adopt(ObjectId root, Draft& draft) {
    struct Member {
        uint32_t body;
        ObjectId id;
        ObjectId container;
    };
    Vector<Member> members;
    members.reserve(draft.bodies.size());
    members.push_back({draft.value.body, root, 0});

    // First find every part an entry, which may fail; then move the bodies in, which cannot.
    for (size_t next = 0; next < members.size(); ++next) {
        const Member member = members[next];
        for (OvoObj& slot : draft.bodies[member.body]->slots()) {
            if (!isDirectComposite(slot)) continue;
            // Parts queue up behind the members found so far: if the root holds A and B, and A
            // holds C, the chain runs root, A, B, C.
            const ObjectId id = partAfter(members.back().id, root);
            members.push_back({slot.body, id, member.id});
            // Until now the slot held an index into draft.bodies.
            slot = handle(statedType(slot), fetch(id).generation, id);
        }
    }
    // Cuts off whatever an earlier, longer chain left behind.
    resident(members.back().id).nextPart = 0;
    for (const Member& member : members) {
        // The root's link names no container: for a tree read from a file it is the offset, which
        // must stay for the next load.
        if (member.id != root) resident(member.id).link = member.container;
        attach(member.id, std::move(draft.bodies[member.body]));
    }
}

}  // namespace vern::objects
