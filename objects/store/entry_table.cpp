/*
 * Keeps the table of entries in pages that are read in on demand and written to the spill file
 * when idle. Attached bodies pin their page in memory through a count, and the resident pages form
 * a linked list that visits and eviction walk. The running cost covers page descriptors, resident
 * pages and bodies.
 */
#include "objects/store/entry_table.h"

#include <cstring>

namespace vern::objects {
namespace {

constexpr int64_t kDescriptorCost = 16;

}  // namespace

EntryTable::EntryTable(SpillFile& spill, uint32_t entriesPerPage, int32_t entryCost)
    : perPage_(entriesPerPage),
      reciprocal_(UINT32_MAX / entriesPerPage + 1),
      pageCost_(int32_t(entriesPerPage) * entryCost),
      spill_(spill) {}

void EntryTable::clear() {
    // Entries hold bare pointers, so the bodies must be released before the pages go.
    forEachLoaded([&](uint32_t index, Entry&) {
        dropBody(index);
        return true;
    });
    pages_.clear();
    count_ = 1;
    firstResident_ = kNoPage;
    cost_ = 0;
}

Entry& EntryTable::pageIn(uint32_t index, uint32_t now) {
    const uint32_t number = pageOf(index);
    if (const size_t known = pages_.size(); number >= known) {
        pages_.resize(number + 1);
        cost_ += int64_t(pages_.size() - known) * kDescriptorCost;
    }

    Block<Entry[]> entries = makeUninitialized<Entry>(perPage_);
    Page& page = pages_[number];
    // A page that was never saved begins as zeros.
    if (page.image == SpillFile::kNowhere) {
        std::memset(entries.get(), 0, imageSize());
    } else {
        spill_.readImage(page.image, entries.get(), imageSize());
    }
    // Stored only after the read has succeeded, so a failure leaves the page out of memory and off
    // the list.
    page.entries = std::move(entries);
    page.nextResident = std::exchange(firstResident_, number);
    cost_ += pageCost_;
    return *touch(index, now);
}

void EntryTable::attach(uint32_t index, BodyPtr body) {
    Page& page = pages_[pageOf(index)];
    ++page.bodies;
    page.changed = true;
    // The cost is read before release empties the pointer.
    cost_ += body->cost();

    Entry& entry = *peek(index);
    entry.type = uint8_t(body->type);
    entry.body = body.release();
}

void EntryTable::dropBody(uint32_t index) {
    // The block outlives this call if a LockedString still shares it.
    const BodyPtr body(std::exchange(peek(index)->body, nullptr));
    if (!body) return;
    --pages_[pageOf(index)].bodies;
    cost_ -= body->cost();
}

void EntryTable::forEachLoaded(FunctionRef<bool(uint32_t, Entry&)> visit) {
    for (uint32_t number = firstResident_; number != kNoPage; number = pages_[number].nextResident) {
        Entry* entries = pages_[number].entries.get();
        // The count is read again at each step, so a visitor may drop bodies, and the scan stops
        // early once none remain.
        for (uint32_t i = 0; i < perPage_ && pages_[number].bodies != 0; ++i) {
            if (entries[i].body && !visit(number * perPage_ + i, entries[i])) return;
        }
    }
}

bool EntryTable::save(Page& page) {
    if (page.changed) {
        // A failed write leaves the page marked as changed, which keeps it in memory.
        page.changed =
            caught([&] { page.image = spill_.writeImage(page.image, page.entries.get(), imageSize()); }) != 0;
    }
    return !page.changed;
}

void EntryTable::pageOut(uint32_t now, uint32_t age) {
    for (uint32_t* link = &firstResident_; *link != kNoPage;) {
        Page& page = pages_[*link];
        // The unsigned difference holds when the clock wraps: now 5 and last use 0xFFFFFFFE give
        // an age of 7.
        if (page.bodies == 0 && now - page.lastUse >= age && save(page)) {
            page.entries.reset();
            cost_ -= pageCost_;
            *link = page.nextResident;
        } else {
            link = &page.nextResident;
        }
    }
}

}  // namespace vern::objects
