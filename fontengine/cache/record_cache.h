// The installed fonts that are loaded, by name.
#pragma once

#include <string_view>

#include "fontengine/cache/cache_table.h"
#include "fontengine/cache/font_record.h"

namespace vern::fontengine {

// Keeps every record that an instance shows, and a few more for the next document.
class T1RecCache {
public:
    Shared<const T1FontRec> findByName(std::string_view name) {
        const Shared<const T1FontRec>* record = records_.find(name);
        return record ? *record : nullptr;
    }

    void add(const Shared<const T1FontRec>& record) {
        records_.add(record->name, record);
        records_.purge([&] { return records_.size() > kEntryLimit; },
                       [](const Shared<const T1FontRec>& other) { return other.use_count() == 1; });
    }

private:
    static constexpr size_t kEntryLimit = 10;

    CacheTable<String, Shared<const T1FontRec>> records_;
};

}  // namespace vern::fontengine
