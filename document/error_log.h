#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/memory/owned.h"

namespace vern::document {

// Kinds of problem that a document reports only once.
enum class ErrorClass : uint32_t {
    Font = 0x01,
    ImageData = 0x02,
    FontMatrix = 0x04,
    Thumbnail = 0x20,
    Untranslatable = 0x80,
    HiddenContent = 0x200,
};

// The first few problems of a document that did not stop the work. Nothing here raises.
class ErrorLog {
public:
    struct Entry {
        KSErrorCode code = 0;
        Block<char> message;  // null if there was none, or no memory for it
    };

    // Does nothing once the log is full. Answers whether the entry was stored.
    bool add(KSErrorCode code, const char* message = nullptr);
    // A kind is seen once an entry of it is stored: one that finds the log full may be told on a later page.
    void addOnce(ErrorClass kind, KSErrorCode code, const char* message = nullptr);
    // The same for each code: a problem of one kind does not silence another on a later page. Beyond the first
    // codes that are remembered, a code is told wherever it is found.
    void addOncePerCode(KSErrorCode code, const char* message = nullptr);
    // Adds the item to the list that is the message of an entry with this code, or else adds one. Answers whether
    // the item is in the log.
    bool addToList(KSErrorCode code, std::string_view item);

    bool hasSeen(ErrorClass kind) const { return (seen_ & uint32_t(kind)) != 0; }
    void markSeen(ErrorClass kind) { seen_ |= uint32_t(kind); }

    std::span<const Entry> entries() const { return {entries_.data(), count_}; }
    // The classes that were seen stay so.
    void clear();

private:
    static constexpr size_t kCodesRemembered = 32;

    std::array<Entry, 3> entries_;
    size_t count_ = 0;
    uint32_t seen_ = 0;
    std::array<KSErrorCode, kCodesRemembered> seenCodes_{};
    size_t seenCodeCount_ = 0;
};

}  // namespace vern::document
