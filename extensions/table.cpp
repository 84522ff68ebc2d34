// Host function tables and their chains of replaced entries.

#include <algorithm>

#include <vern/extensions.h>

#include "extensions/errors.h"
#include "support/memory/containers.h"

using namespace vern;

namespace {

struct Selector {
    bool replaceable = true;
    Vector<KSCallback> replaced;  // the oldest first
};

// Clients hold a pointer to the entries, and entry 0 leads back here.
struct Table {
    explicit Table(size_t count) : entries(count + 1, CallObsoleteProc), selectors(count) {
        entries[0] = reinterpret_cast<KSCallback>(this);
    }

    Vector<KSCallback> entries;
    Vector<Selector> selectors;
};

Table* tableOf(HFT table) { return table ? reinterpret_cast<Table*>(table[0]) : nullptr; }

Selector* find(HFT table, int32_t selector) {
    if (!table || selector < 1 || size_t(selector) > tableOf(table)->selectors.size()) return nullptr;
    return &tableOf(table)->selectors[selector - 1];
}

}  // namespace

HFT HFTNew(HFTServer, int32_t selectors) {
    return entry([&] {
        requireArgument(selectors >= 0);
        return make<Table>(selectors).release()->entries.data();
    });
}

void HFTDestroy(HFT table) { const Owned<Table> owner(tableOf(table)); }

void HFTReplaceEntry(HFT table, int32_t selector, KSCallback callback, uint32_t flags) {
    if (!table) return;
    entry([&] {
        Selector* state = find(table, selector);
        require(state && state->replaceable, ExtensionError::NotReplaceable);
        if (table[selector])
            state->replaced.push_back(table[selector]);
        else
            state->replaced.clear();
        state->replaceable = flags & kHFTEntryReplaceable;
        table[selector] = callback;
    });
}

KSCallback HFTGetReplacedEntry(HFT table, int32_t selector, KSCallback callback) {
    const Selector* state = find(table, selector);
    if (!state) return nullptr;
    auto older = state->replaced.rbegin();
    const auto end = state->replaced.rend();
    if (callback != table[selector]) {
        older = std::find(older, end, callback);
        if (older != end) ++older;
    }
    return older == end ? nullptr : *older;
}

KSBool HFTEntryIsReplaceable(HFT table, int32_t selector) {
    const Selector* state = find(table, selector);
    return state && state->replaceable;
}

KSBool HFTSelectorIsValid(HFT table, int32_t selector) { return find(table, selector) && table[selector]; }

void CallObsoleteProc() { KSRaise(codeOf(ExtensionError::Unimplemented)); }
