/*
 * Keeps an ordered list of untyped pointers behind an opaque handle. Items are compared by address
 * and never freed here, so destroying the list leaves what they point to alone. Insertion makes
 * room first and then shifts later items up; sorting works in place on the same storage, so a
 * comparison must not change the list.
 */
#include <algorithm>
#include <span>

#include <vern/support/lists.h>

#include "support/function_ref.h"
#include "support/memory/containers.h"

using namespace vern;

struct KSListRec {
    Vector<void*> items;

    bool holds(int32_t index) const { return index >= 0 && size_t(index) < items.size(); }

    // Doubles when it can, and settles for less when memory is short.
    void makeRoom() {
        // With 8 items in a full list this asks for room for 16, then 12, 10 and 9, and raises
        // only when not even one more fits.
        size_t extra = std::max<size_t>(items.size(), 1);
        while (items.size() == items.capacity()) {
            if (caught([&] { items.reserve(items.size() + extra); })) extra /= 2;
            require(extra > 0, GeneralError::Exhausted);
        }
    }
};

namespace {

// Not std::sort, which may run off the ends when the caller's comparison is no strict order.
void quickSort(std::span<void*> items, FunctionRef<int(void*, void*)> compare) {
    // Partitions around items[0]: 5 8 3 9 1 becomes 3 1 5 9 8, with the 5 in its final place.
    // Equal items may change their order.
    while (items.size() > 1) {
        size_t up = 0, down = items.size();
        while (true) {
            // The bounds are tested before each comparison, so inconsistent answers can spoil the
            // order but not lead outside the span.
            do ++up;
            while (up < items.size() && compare(items[up], items[0]) < 0);
            do --down;
            while (down > 0 && compare(items[down], items[0]) > 0);
            if (up >= down) break;
            std::swap(items[up], items[down]);
        }
        std::swap(items[0], items[down]);

        auto shorter = items.first(down), longer = items.subspan(down + 1);
        if (shorter.size() > longer.size()) std::swap(shorter, longer);
        // Recursing only into the shorter part, at most half the items, keeps the depth
        // logarithmic, about 10 calls for 1000 items.
        quickSort(shorter, compare);
        items = longer;
    }
}

}  // namespace

KSList KSListNew(int32_t capacity) {
    return entry([&] {
        auto list = make<KSListRec>();
        list->items.reserve(std::max(capacity, 0));
        return list.release();
    });
}

void KSListDestroy(KSList list) { const Owned<KSListRec> owner(list); }

int32_t KSListCount(KSList list) {
    return entry([&] { return int32_t(required(list).items.size()); });
}

void* KSListGetNth(KSList list, int32_t index) {
    return entry([&] { return required(list).holds(index) ? list->items[index] : nullptr; });
}

int32_t KSListIndexOf(KSList list, const void* item) {
    return entry([&] {
        const auto found = std::ranges::find(required(list).items, item);
        return found == list->items.end() ? -1 : int32_t(found - list->items.begin());
    });
}

void KSListInsert(KSList list, int32_t index, void* item) {
    entry([&] {
        required(list).makeRoom();
        // An index out of range is clamped: in a list of 3, -5 inserts at the front and 99
        // appends.
        list->items.insert(list->items.begin() + std::clamp(index, 0, KSListCount(list)), item);
    });
}

void KSListRemove(KSList list, int32_t index) {
    entry([&] {
        if (required(list).holds(index)) list->items.erase(list->items.begin() + index);
    });
}

void* KSListEnum(KSList list, KSItemProc proc, void* clientData) {
    return entry([&]() -> void* {
        const KSListRec& self = required(list);
        required(proc);
        // The bound is read anew each time, so proc may add or remove items. The result is the
        // item at which proc returned false.
        for (int32_t index = 0; self.holds(index); ++index) {
            void* item = self.items[index];
            if (!callHost(proc, item, clientData)) return item;
        }
        return nullptr;
    });
}

void KSListSort(KSList list, KSListCompareProc compare, void* clientData) {
    entry([&] {
        required(compare);
        quickSort(required(list).items, [&](void* a, void* b) { return callHost(compare, a, b, clientData); });
    });
}
