#pragma once

#include <vern/document/values.h>

#include "support/memory/hash_map.h"

namespace vern::text {

struct PDStyleInfo {
    bool operator==(const PDStyleInfo& other) const;

    Fixed size = 0;  // on the page
    PDColorValue color{};
    uint16_t fontIndex = 0;  // in the document's font table
};

// The styles of all the pages that a finder has read. They keep their indexes.
class StyleTable {
public:
    // Once the table is full, a new style is given the index of the first.
    uint16_t PDWordFinderFindStyle(const PDStyleInfo& style);
    // Raises BadArgument for an index that it has not given, as the word of another finder may have.
    const PDStyleInfo& operator[](size_t index) const {
        requireArgument(index < styles_.size());
        return styles_[index];
    }

private:
    static constexpr size_t kMaxStyles = 2320;

    struct Hasher {
        size_t operator()(const PDStyleInfo& style) const;
    };

    Vector<PDStyleInfo> styles_;
    HashMap<PDStyleInfo, uint16_t, Hasher> indexes_;
    uint16_t latest_ = 0;
};

}  // namespace vern::text
