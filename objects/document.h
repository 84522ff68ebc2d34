#pragma once

#include <optional>

#include "objects/keys.h"
#include "objects/store/store.h"

namespace vern::objects {

// A page of entries has as many as there are whole cross-reference lines in this many bytes.
inline constexpr int32_t kSmallPageBytes = 1024;
inline constexpr int32_t kLargePageBytes = 4096;

// What opening found out about the document's file.
struct FileLayout {
    // Object numbers are believed up to this, or up to the file's length if that is more.
    static constexpr uint32_t kLeastNumberLimit = 1 << 20;

    KSStm stm = nullptr;       // Not ours.
    int32_t headerOffset = 0;  // To be added to every position that the file states.
    uint32_t numberLimit = kLeastNumberLimit;
    int32_t sections = 0;
    bool rebuilt = false;

    // The oldest cross-reference section, whose lines are read when they are needed. Line n is that of object n.
    int32_t lazyPosition = 0;
    uint32_t lazyCount = 0;
};

}  // namespace vern::objects

struct OvoDocRec {
    explicit OvoDocRec(bool smallPages);

    // Raises once the document is destroyed.
    vern::objects::Store& store() {
        vern::requireArgument(storage.has_value());
        return *storage;
    }
    // Frees everything but the record itself.
    void destroy();

    const int32_t pageBytes;
    vern::objects::FileLayout file;
    vern::objects::Keys keys;

    uint16_t majorVersion = 1;
    uint16_t minorVersion = 1;
    OvoObj root = vern::objects::kNull;
    OvoObj info = vern::objects::kNull;
    OvoObj encrypt = vern::objects::kNull;
    std::array<vern::objects::BodyPtr, 2> identifier;

    bool dirty = false;
    bool resolvingLength = false;  // The Length of a stream is being read for the sake of parsing that stream.
    void* clientData = nullptr;

    std::optional<vern::objects::Store> storage;
};
