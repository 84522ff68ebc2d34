#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/memory/owned.h"

namespace vern::document {

// Kinds of problem that a document reports only once.
enum class ErrorClass : uint32_t {
    Font = 0x01,
    FontMatrix = 0x04,
    Thumbnail = 0x20,
    Untranslatable = 0x80,
    HiddenContent = 0x200,
};

// The problems of a document that did not stop the work. The log that a host reads holds the first three; those
// that find it full are kept apart, up to a limit, so that a host that asks for them can still tell each one where
// it was found. Nothing here raises.
class ErrorLog {
public:
    struct Entry {
        KSErrorCode code = 0;
        Block<char> message;  // null if there was none, or no memory for it
    };

    // Stores it in the log, or once the log is full among the entries beyond it. Answers whether it was stored, which
    // it is not once those are full too, or when there is no memory for it.
    bool add(KSErrorCode code, const char* message = nullptr);
    // A kind is seen once an entry of it is stored.
    void addOnce(ErrorClass kind, KSErrorCode code, const char* message = nullptr);
    // The same for each code: a problem of one kind does not silence another on a later page. Beyond the first
    // codes that are remembered, a code is told wherever it is found.
    void addOncePerCode(KSErrorCode code, const char* message = nullptr);
    // Adds the item to the list that is the message of an entry with this code, or else adds one. Answers whether
    // the item is in the log.
    bool addToList(KSErrorCode code, std::string_view item);

    bool hasSeen(ErrorClass kind) const { return (seen_ & uint32_t(kind)) != 0; }
    void markSeen(ErrorClass kind) { seen_ |= uint32_t(kind); }

    // The log that a host reads, and the entries that came after it was full.
    std::span<const Entry> entries() const { return {entries_.data(), std::min(count_, kLogged)}; }
    std::span<const Entry> beyond() const { return {entries_.data() + kLogged, count_ - std::min(count_, kLogged)}; }
    // Empties both. The classes that were seen stay so.
    void clear();

private:
    static constexpr size_t kLogged = 3;
    // A host empties the log after each page, and no page has this many kinds of problem.
    static constexpr size_t kKept = 64;
    static constexpr size_t kCodesRemembered = 32;

    std::array<Entry, kKept> entries_;
    size_t count_ = 0;
    uint32_t seen_ = 0;
    std::array<KSErrorCode, kCodesRemembered> seenCodes_{};
    size_t seenCodeCount_ = 0;
};

}  // namespace vern::document
