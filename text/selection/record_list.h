// Typed access to the record lists that selections share with their hosts.
#pragma once

#include <span>

#include <vern/support/lists.h>

#include "support/memory/owned.h"

namespace vern::text {

// Any change to the list invalidates the span.
template <class Record>
std::span<Record> recordsOf(RecLst list) {
    return {static_cast<Record*>(list->data), list->count};
}

template <class Record>
class RecordList {
public:
    std::span<Record> records() const { return recordsOf<Record>(list_.get()); }
    size_t size() const { return list_->count; }
    bool empty() const { return size() == 0; }

    // Raises when the list has reached 64 KB.
    void add(Record record) { RecLstAdd(list_.get(), &record); }
    void clear() { RecLstFreeItems(list_.get()); }

    // For RecLstDispose.
    RecLst release() { return list_.release(); }

private:
    std::unique_ptr<RecLstHeader, Calls<RecLstDispose>> list_{NewRecLst(sizeof(Record))};
};

}  // namespace vern::text
