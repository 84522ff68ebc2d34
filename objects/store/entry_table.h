// A table with an entry for each object, in pages that can leave memory.
#pragma once

#include "objects/store/body.h"
#include "objects/store/spill_file.h"
#include "support/memory/containers.h"

namespace vern::objects {

// Where an object can be had from.
enum class Home : uint8_t {
    Unread,     // Its cross-reference line will tell.
    Free,       // There is no such object.
    File,       // At `offset` in the document's file.
    Spill,      // At `offset` in the spill file.
    Memory,     // Nowhere else: it is new, or has changed.
    Container,  // It is a direct part of `container`, and comes and goes with that.
};

// An entry of this generation is never used again.
inline constexpr uint16_t kLastGeneration = UINT16_MAX;

// All zeros is an entry that is Unread.
struct Entry {
    static Entry free(uint16_t generation, uint32_t nextFree = 0) { return make(Home::Free, generation, nextFree); }
    static Entry inFile(uint16_t generation, int32_t offset) { return make(Home::File, generation, uint32_t(offset)); }
    static Entry inMemory(uint16_t generation) { return make(Home::Memory, generation, 0); }

    bool inUse() const { return home > Home::Free; }

    int32_t offset() const { return int32_t(link); }
    ObjectId container() const { return link; }
    uint32_t nextFree() const { return link; }  // Entry 0 heads the chain, and 0 ends it.

    Home home : 7;
    bool stranded : 1;  // Cut off the end of an array, and so not free to be stored again.
    uint8_t type : 4;   // kUnknownType until the object has been parsed once.
    uint8_t clientFlag : 4;
    uint16_t generation;
    uint32_t link;      // What the three functions above read, depending on `home`.
    uint32_t nextPart;  // Chains an object to its direct parts, breadth first, by their index in the direct table.
    int32_t value;      // Of an indirect scalar.
    Body* body;         // Of a composite that is in memory.

private:
    static Entry make(Home home, uint16_t generation, uint32_t link) {
        Entry entry = {};
        entry.home = home;
        entry.type = kUnknownType;
        entry.generation = generation;
        entry.link = link;
        return entry;
    }
};

class EntryTable {
public:
    EntryTable(SpillFile& spill, uint32_t entriesPerPage, int32_t entryCost);
    ~EntryTable() { clear(); }

    void clear();

    // Entries exist below this index. Raising it costs nothing until they are used.
    uint32_t count() const { return count_; }
    void extend(uint32_t count) { count_ = count > count_ ? count : count_; }

    uint32_t entriesPerPage() const { return perPage_; }
    // The memory that a page of entries takes.
    size_t pageSize() const { return perPage_ * sizeof(Entry); }
    // What the pages and the bodies in them count against the storage budget.
    int64_t cost() const { return cost_; }

    // The entry, if its page is in memory. `touch` also notes the time of use.
    Entry* peek(uint32_t index) {
        const uint32_t number = pageOf(index);
        if (number >= pages_.size() || !pages_[number].entries) return nullptr;
        return &pages_[number].entries[index - number * perPage_];
    }
    Entry* touch(uint32_t index, uint32_t now) {
        Entry* entry = peek(index);
        if (entry) pages_[pageOf(index)].lastUse = now;
        return entry;
    }
    Entry& pageIn(uint32_t index, uint32_t now);

    // These three need the page in memory. A page that holds a body stays there, and counts as changed.
    void markChanged(uint32_t index) { pages_[pageOf(index)].changed = true; }
    void attach(uint32_t index, BodyPtr body);
    void dropBody(uint32_t index);

    // Visits the entries that have a body, until `visit` answers false.
    void forEachLoaded(FunctionRef<bool(uint32_t index, Entry&)> visit);
    // Gives up the pages without bodies that have not been used for `age`. Never raises.
    void pageOut(uint32_t now, uint32_t age);

private:
    static constexpr uint32_t kNoPage = UINT32_MAX;

    struct Page {
        Block<Entry[]> entries;
        int32_t image = SpillFile::kNowhere;
        uint32_t lastUse = 0;
        uint32_t nextResident = kNoPage;
        uint16_t bodies = 0;
        bool changed = false;  // It differs from its image or, without one, from the cross-reference table.
    };

    // A division, exact for the 23 bits of an index.
    uint32_t pageOf(uint32_t index) const { return uint32_t(uint64_t(index) * reciprocal_ >> 32); }
    size_t imageSize() const { return pageSize(); }
    bool save(Page& page);

    Vector<Page> pages_;
    const uint32_t perPage_;
    const uint32_t reciprocal_;
    const int32_t pageCost_;
    uint32_t count_ = 1;
    uint32_t firstResident_ = kNoPage;
    int64_t cost_ = 0;
    SpillFile& spill_;
};

}  // namespace vern::objects
