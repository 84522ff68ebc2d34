// A hash table that remembers the order in which its entries were used.
#pragma once

#include <list>
#include <utility>

#include "support/memory/hash_map.h"
#include "support/scope.h"

namespace vern::fontengine {

// A value stays where it is until it is purged.
template <class Key, class Value, class Hasher = Hash<Key>>
class CacheTable {
public:
    // A hit counts as a use.
    template <class AnyKey>
    Value* find(const AnyKey& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.end(), entries_, found->second);
        return &found->second->second;
    }

    // The table must not hold the key.
    Value& add(const Key& key, Value value) {
        const auto entry = entries_.emplace(entries_.end(), key, std::move(value));
        ScopeExit undo([&] { entries_.erase(entry); });
        index_.emplace(key, entry);
        undo.dismiss();
        return entry->second;
    }

    // For as long as `isFull()`, offers each value to `release`, the least recently used first, and removes those for
    // which it answers true.
    template <class IsFull, class Release>
    void purge(IsFull isFull, Release release) {
        for (auto entry = entries_.begin(); entry != entries_.end() && isFull();) {
            if (release(entry->second)) {
                index_.erase(entry->first);
                entry = entries_.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    size_t size() const { return entries_.size(); }

private:
    using Entry = std::pair<Key, Value>;
    using Entries = std::list<Entry, Allocator<Entry>>;

    Entries entries_;  // the most recently used last
    HashMap<Key, typename Entries::iterator, Hasher> index_;
};

}  // namespace vern::fontengine
