/*
 * Keeps the cache's index as text, one line to an entry. PCacheWriteIndex puts out the header,
 * then for each entry a "# ", the key in hex and four strings. PCacheReadIndex checks the header
 * and hands what follows each '#' to parseEntry, which takes five tokens in that same order, so
 * the two must change together.
 */
#include "support/disk_cache/index.h"

#include <vern/support/strings.h>

#include "support/streams/postscript_writer.h"
#include "support/upcalls.h"

namespace vern {
namespace {

constexpr std::string_view kHeader = "# KestrinCache-0.1 ";
constexpr std::string_view kEndOfLine = "\r\n";

// The '\n' is dropped but a '\r' before it stays, which does no harm because parseEntry looks at
// nothing after its fifth token. The end of the stream also ends a line.
String readLine(KSStm stm) {
    String line;
    for (int c = stm->get(); c != KSStmRec::kEnd && c != '\n'; c = stm->get()) line += char(c);
    return line;
}

// The file will be opened and deleted, so it must not lead out of the cache's folder.
bool isBareName(std::string_view name) {
    // The length is given because '\0' is one of the forbidden characters, and a literal without a
    // length would stop before it.
    constexpr std::string_view kForbidden("/\\:\0", 4);
    // The first test refuses names made of dots alone, such as "..", and the empty name too.
    return name.find_first_not_of('.') != name.npos && name.find_first_of(kForbidden) == name.npos;
}

std::optional<PCacheEntryRec> parseEntry(std::string_view fields) {
    const OwnedStream stm(KSMemStmRdOpen(fields.data(), int32_t(fields.size())));
    PCacheEntryRec entry;
    String size;
    for (String* field : {&entry.key, &entry.attributes, &entry.fileName, &entry.date, &size}) {
        auto token = objects::readStringToken(stm.get());
        if (!token) return std::nullopt;
        *field = std::move(*token);
    }
    entry.size = CStringToInt32(size.c_str());
    if (entry.size < 0 || !isBareName(entry.fileName)) return std::nullopt;
    return entry;
}

}  // namespace

Vector<PCacheEntryRec> PCacheReadIndex(KSStm stm) {
    require(readLine(stm).starts_with(kHeader), GeneralError::NotAvailable);
    Vector<PCacheEntryRec> entries;
    while (stm->peek() != KSStmRec::kEnd) {
        const String line = readLine(stm);
        if (!line.starts_with('#')) continue;
        // An error raised while parsing costs only this entry, and reading goes on with the next
        // line.
        const Error error{caught([&] {
            if (auto entry = parseEntry(std::string_view(line).substr(1))) entries.push_back(std::move(*entry));
        })};
        // A line that could not be read for want of memory is not a bad line, and must not leave the index.
        if (error.isOutOfMemory()) raise(error.code);
    }
    return entries;
}

void PCacheWriteIndex(KSStm stm, const Vector<PCacheEntryRec>& entries) {
    PSWriteBytes(stm, kHeader);
    PSWriteBytes(stm, kEndOfLine);
    for (const PCacheEntryRec& entry : entries) {
        // Room for the longest int32_t, 11 characters, and the closing zero that sizeof counts.
        char size[sizeof "-2147483648"];
        Int32ToCString(entry.size, size);
        PSWriteBytes(stm, "# ");
        PSWriteHexString(stm, asBytes(entry.key));
        const std::string_view fields[] = {entry.attributes, entry.fileName, entry.date, size};
        for (const std::string_view field : fields) {
            PSWriteSpace(stm);
            PSWriteString(stm, asBytes(field), false);
        }
        PSWriteBytes(stm, kEndOfLine);
    }
}

}  // namespace vern
