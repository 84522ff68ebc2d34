#include "document/error_log.h"

#include "document/document.h"
#include "support/bytes.h"

namespace vern::document {

void ErrorLog::add(KSErrorCode code, const char* message) {
    if (count_ == entries_.size()) return;
    Entry& added = entries_[count_++];
    added.code = code;
    if (message) added.message.reset(KSallocstrcpy(message));
}

void ErrorLog::addOnce(ErrorClass kind, KSErrorCode code, const char* message) {
    if (hasSeen(kind)) return;
    markSeen(kind);
    add(code, message);
}

void ErrorLog::clear() {
    entries_ = {};
    count_ = 0;
}

}  // namespace vern::document

using namespace vern;
using namespace vern::document;

int32_t PDDocGetNumErrors(PDDoc doc) {
    return entry([&] { return int32_t(checked(doc).errors.entries().size()); });
}

int32_t PDDocGetNthError(PDDoc doc, int32_t index, KSErrorCode* code, char* buffer, int32_t size) {
    return entry([&] {
        const auto entries = checked(doc).errors.entries();
        requireArgument(index >= 0 && size_t(index) < entries.size());
        const ErrorLog::Entry& logged = entries[index];
        const std::string_view message = logged.message ? logged.message.get() : "";
        if (code) *code = logged.code;
        copyToBuffer(message, buffer, size);
        return int32_t(message.size());
    });
}

void PDDocClearErrors(PDDoc doc) {
    entry([&] { checked(doc).errors.clear(); });
}
