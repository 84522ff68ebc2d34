/*
 * Keeps fixed-size records in one growing array and, for pooled lists, an array of pointers to
 * elements that live in a pool. Callers hold a RecLstHeader, which self casts back to the
 * RecordList behind it, so a list must come from the constructors here. Growth and shrinking go
 * through setCapacity, which enforces the size limit. Adding or removing can move the records, so
 * their addresses do not last, while pooled elements stay where they are and only their indexes
 * shift.
 */
#include <algorithm>
#include <cstring>
#include <optional>

#include <vern/support/lists.h>

#include "support/arithmetic.h"
#include "support/memory/pool.h"

using namespace vern;

namespace {

constexpr uint32_t kDataLimit = 65536;
constexpr uint16_t kNominalPointerSize = 4;
constexpr int32_t kDefaultCapacity = 4;
constexpr int32_t kDefaultGrowth = 32;
constexpr int32_t kDefaultPoolBlockSize = 1024;

// What stands behind the header that callers see.
class RecordList : public RecLstHeader {
public:
    RecordList(uint16_t size, int32_t firstCapacity, int32_t step)
        : RecLstHeader{.recordSize = size, .growth = saturate<uint16_t>(step < 1 ? kDefaultGrowth : step)},
          nominalSize_(size) {
        setCapacity(firstCapacity < 1 ? kDefaultCapacity : firstCapacity);
        std::memset(data, 0, size_t(capacity) * recordSize);
    }
    ~RecordList() { KSfree(data); }
    RecordList(const RecordList&) = delete;

    std::byte* at(size_t index) const { return static_cast<std::byte*>(data) + index * recordSize; }

    void setCapacity(uint32_t records) {
        // The limit counts nominal bytes, not real ones. Pointers count 4 each, so 16383 of them
        // fit, 16384 make exactly 65536 and raise NoMemory, and 16385 raise LimitExceeded. Empty
        // records count as 1 byte, which keeps the capacity within 65535.
        const uint64_t nominalBytes = uint64_t(records) * std::max<uint16_t>(nominalSize_, 1);
        require(nominalBytes <= kDataLimit, GeneralError::LimitExceeded);
        require(nominalBytes < kDataLimit, GeneralError::NoMemory);
        // At least 1 byte, because KSrealloc frees the block and returns null for a size of 0,
        // which KSSureRealloc would raise on.
        data = KSSureRealloc(data, std::max<size_t>(size_t(records) * recordSize, 1));
        capacity = records;
    }

    void grow() { setCapacity(capacity + growth); }

    void makeRoom() {
        if (count == capacity) grow();
    }

    uint16_t add(const void* record) {
        makeRoom();
        fill(at(count), record, recordSize);
        return count++;
    }

    void remove(uint16_t index) {
        requireArgument(index < count);
        // Lowered first, so that count - index is the number of records behind the gap: removing
        // index 1 of 5 moves 3.
        --count;
        std::memmove(at(index), at(index + 1), size_t(count - index) * recordSize);
        // Gives back one step at a time and leaves at least one slot free: with a growth of 32 and
        // a capacity of 42, dropping to 9 records shrinks it to 10.
        if (count + growth < capacity) setCapacity(capacity - growth);
    }

    // Only records of pointer size may switch to the nominal size. RecLstAppendPtr calls this each
    // time, and repeating it changes nothing.
    void holdPointers() {
        requireArgument(recordSize == sizeof(void*));
        nominalSize_ = kNominalPointerSize;
    }

    void ownElements(uint32_t size, int32_t blockSize) {
        holdPointers();
        elementSize_ = size;
        // Elements per chunk, from the size rounded up to 4 bytes: 1024 bytes of 10-byte elements
        // give 1024 / 12 = 85. An element larger than the block still gets a chunk of one.
        pool_.emplace(size, std::max(blockSize / roundUp<int64_t>(std::max(size, 1U), kNominalPointerSize), 1L));
    }

    uint16_t addElement(const void* source) {
        requireArgument(pool_.has_value());
        // Comes before take, so that a list that cannot grow does not use up an element. The
        // makeRoom inside add then has nothing to do.
        makeRoom();
        void* element = pool_->take();
        fill(element, source, elementSize_);
        return add(&element);
    }

    void removeElement(uint16_t index) {
        requireArgument(pool_ && index < count);
        // The pointer must be read before remove closes the gap over it.
        pool_->giveBack(static_cast<void**>(data)[index]);
        remove(index);
    }

private:
    // A null source means a zeroed record or element.
    static void fill(void* place, const void* source, size_t size) {
        source ? std::memcpy(place, source, size) : std::memset(place, 0, size);
    }

    uint16_t nominalSize_;  // what a record counts against the limit
    uint32_t elementSize_ = 0;
    std::optional<OsPoolRec> pool_;
};

RecordList& self(RecLst list) { return static_cast<RecordList&>(required(list)); }

}  // namespace

RecLst NewRecLst(uint16_t recordSize) { return NewSizedRecLst(recordSize, 0, kDefaultCapacity, kDefaultGrowth); }

RecLst NewSizedRecLst(uint16_t recordSize, uint16_t, int32_t capacity, int32_t growth) {
    return entry(
        [&] { return raisingNoMemory([&] { return make<RecordList>(recordSize, capacity, growth).release(); }); });
}

void RecLstDispose(RecLst list) { const Owned<RecordList> owner(static_cast<RecordList*>(list)); }

uint16_t RecLstAdd(RecLst list, const void* record) {
    return entry([&] { return self(list).add(record); });
}

uint16_t RecLstDup(RecLst list) {
    return entry([&] {
        RecordList& records = self(list);
        requireArgument(records.count > 0);
        records.makeRoom();  // first, because it moves the record to be copied
        return records.add(records.at(records.count - 1));
    });
}

void RecLstAppendPtr(RecLst list, void* pointer) {
    entry([&] {
        RecordList& records = self(list);
        records.holdPointers();
        records.add(&pointer);
    });
}

void RecLstRemove(RecLst list, uint16_t index) {
    entry([&] { self(list).remove(index); });
}

void RecLstMoreSlots(RecLst list) {
    entry([&] { self(list).grow(); });
}

void RecLstShrink(RecLst list) {
    entry([&] {
        if (self(list).capacity > list->count) RecLstSetSize(list, list->count);
    });
}

void RecLstFreeItems(RecLst list) {
    entry([&] {
        // The list stays usable: with null data and no capacity, the next add allocates afresh.
        KSfree(std::exchange(self(list).data, nullptr));
        list->count = list->capacity = 0;
    });
}

void RecLstSetSize(RecLst list, uint16_t count) {
    entry([&] {
        // Fits the capacity to count exactly, but keeps one slot for an empty list. Records gained
        // this way are not cleared here.
        self(list).setCapacity(std::max<uint16_t>(count, 1));
        list->count = count;
    });
}

KSBool RecLstEnum(RecLst list, KSItemProc proc, void* clientData) {
    return entry([&] {
        const RecordList& records = self(list);
        required(proc);
        for (size_t index = 0; index < records.count; ++index) {
            if (!callHost(proc, records.at(index), clientData)) return false;
        }
        return true;
    });
}

RecLst NewPooledRecLst(uint32_t elementSize, int32_t poolBlockSize) {
    return entry([&] {
        auto list = raisingNoMemory([] { return make<RecordList>(sizeof(void*), kDefaultCapacity, kDefaultGrowth); });
        list->ownElements(elementSize, poolBlockSize < 1 ? kDefaultPoolBlockSize : poolBlockSize);
        return list.release();
    });
}

uint16_t PooledRecLstAddNew(RecLst list, const void* element) {
    return entry([&] { return self(list).addElement(element); });
}

void PooledRecLstRemove(RecLst list, uint16_t index) {
    entry([&] { self(list).removeElement(index); });
}

void PooledRecLstDispose(RecLst list) { RecLstDispose(list); }
