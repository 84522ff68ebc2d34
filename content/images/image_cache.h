// The decoded samples of the images drawn last, so that drawing one again reads no stream.
#pragma once

#include "support/memory/callbacks.h"
#include "support/memory/containers.h"

namespace vern::content {

class PDImageCache {
public:
    struct Key {
        uint32_t document;  // its serial number
        uint64_t stream;
        uint32_t size;  // of the samples, which depends on the resources too

        bool operator==(const Key&) const = default;
    };

    // An entry is in use for as long as somebody besides the cache holds it, and stays good even if the cache drops it.
    struct Entry {
        Key key{};
        Block<uint8_t[]> samples;
        bool complete = false;
    };

    explicit PDImageCache(uint32_t limit) : limit_(limit) {}

    // The one of the process; null unless the host has asked for it.
    static PDImageCache* instance();

    // Finds only complete entries.
    Shared<Entry> lookUp(const Key& key);
    // An entry for the caller to complete or to remove. Null if there is no room for it.
    Shared<Entry> insert(const Key& key);
    void remove(const Entry& entry);

private:
    using Entries = Vector<Shared<Entry>>;

    Entries::iterator find(const Key& key);
    void erase(Entries::iterator place);
    // Drops the idle entry that was used longest ago.
    bool purge(int32_t amount);

    size_t limit_;
    size_t bytesHeld_ = 0;
    Entries entries_;  // the one used last is last
    MemoryCallback<&PDImageCache::purge> callback_{this, MemoryPriority::Images};
};

void PDImageCacheFree();

}  // namespace vern::content
