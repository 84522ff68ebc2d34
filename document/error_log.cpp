/*
 * Keeps a document's problems in one fixed array, filled in order of arrival, and lets a host read
 * and empty it. New entries go in through add(), while addToList can also lengthen a message that
 * is already stored. entries() and beyond() are two views of the same array, and getNth reads from
 * either.
 */
#include "document/error_log.h"

#include <algorithm>
#include <cstring>

#include "document/document.h"
#include "support/bytes.h"

namespace vern::document {

bool ErrorLog::add(KSErrorCode code, const char* message) {
    if (count_ == entries_.size()) return false;
    Entry& added = entries_[count_++];
    added.code = code;
    if (message) added.message.reset(KSallocstrcpy(message));
    return true;
}

void ErrorLog::addOnce(ErrorClass kind, KSErrorCode code, const char* message) {
    // A problem that found no room is not marked, so it can still be told after the log has been
    // cleared.
    if (!hasSeen(kind) && add(code, message)) markSeen(kind);
}

void ErrorLog::addOncePerCode(KSErrorCode code, const char* message) {
    const auto seen = seenCodes_.begin() + seenCodeCount_;
    if (std::find(seenCodes_.begin(), seen, code) != seen || !add(code, message)) return;
    if (seenCodeCount_ < seenCodes_.size()) seenCodes_[seenCodeCount_++] = code;
}

bool ErrorLog::addToList(KSErrorCode code, std::string_view item) {
    // A host reads a message into a buffer of its own, in which a list this long has room.
    constexpr size_t kLongestList = 200;
    constexpr std::string_view kBetween = ", ";
    const auto end = entries_.begin() + count_;
    const auto listed = std::find_if(entries_.begin(), end, [&](const Entry& entry) {
        // The separator counts too: a message of 190 characters takes an item of 8, as 190 + 2 + 8
        // is 200, but an item of 9 does not fit.
        return entry.code == code && entry.message &&
               std::strlen(entry.message.get()) + kBetween.size() + item.size() <= kLongestList;
    });
    if (listed == end && count_ == entries_.size()) return false;

    // The text is cut at 200 characters, and the one place more stays zero to terminate it.
    std::array<char, kLongestList + 1> list{};
    size_t length = 0;
    const auto append = [&](std::string_view part) {
        length += part.copy(list.data() + length, kLongestList - length);
    };
    if (listed != end) {
        append(listed->message.get());
        append(kBetween);
    }
    append(item);
    if (listed == end) {
        add(code, list.data());
    } else if (char* extended = KSallocstrcpy(list.data())) {
        // The old message is replaced only once the longer copy exists; without memory the list
        // stays as it was.
        listed->message.reset(extended);
    } else {
        return false;
    }
    return true;
}

// The remembered codes are kept as well, so addOncePerCode stays silent about them afterwards.
void ErrorLog::clear() {
    for (Entry& entry : std::span(entries_.data(), count_)) entry = {};
    count_ = 0;
}

}  // namespace vern::document

using namespace vern;
using namespace vern::document;

int32_t PDDocGetNumErrors(PDDoc doc) {
    return entry([&] { return int32_t(checked(doc).errors.entries().size()); });
}

namespace {

int32_t getNth(std::span<const ErrorLog::Entry> entries, int32_t index, KSErrorCode* code, char* buffer, int32_t size) {
    requireArgument(index >= 0 && size_t(index) < entries.size());
    const ErrorLog::Entry& logged = entries[index];
    const std::string_view message = logged.message ? logged.message.get() : "";
    if (code) *code = logged.code;
    copyToBuffer(message, buffer, size);
    // This is the message's own length, whatever `size` is.
    return int32_t(message.size());
}

}  // namespace

int32_t PDDocGetNthError(PDDoc doc, int32_t index, KSErrorCode* code, char* buffer, int32_t size) {
    return entry([&] { return getNth(checked(doc).errors.entries(), index, code, buffer, size); });
}

int32_t VernDocGetNumMoreErrors(PDDoc doc) {
    return entry([&] { return int32_t(checked(doc).errors.beyond().size()); });
}

int32_t VernDocGetNthMoreError(PDDoc doc, int32_t index, KSErrorCode* code, char* buffer, int32_t size) {
    // The index starts from 0 again: with five entries stored, index 0 here is the fourth.
    return entry([&] { return getNth(checked(doc).errors.beyond(), index, code, buffer, size); });
}

void PDDocClearErrors(PDDoc doc) {
    entry([&] { checked(doc).errors.clear(); });
}
