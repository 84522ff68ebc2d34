/*
 * Keeps whole font programs in a disk cache, so that a font met again can be extracted without
 * reading its stream from the document. `store` adds the program in encoded form, with its segment
 * lengths as attributes; `deliver` opens the entry, undoes the encoding and sends the segments to
 * the host. The two must agree on the order of the lengths and on the encoding.
 */
#include <vern/support/disk_cache.h>
#include <vern/support/strings.h>

#include "document/document.h"
#include "fonts/program.h"
#include "objects/access.h"
#include "objects/crypt/md5.h"
#include "objects/filters/filters.h"

namespace vern::fonts {
namespace {

using namespace objects;

// An entry's attributes are the three segment lengths, in decimal.
constexpr int32_t kAttributesSize = 80;

SegmentLengths lengthsOf(PCacheEntry entry) {
    char attributes[kAttributesSize];
    require(PCacheEntryGetAttrs(entry, attributes, kAttributesSize) < kAttributesSize, GeneralError::NotAvailable);
    SegmentLengths lengths{};
    const char* next = attributes;
    for (int32_t* length : {&lengths.clearText, &lengths.encrypted, &lengths.trailer}) next = KSScanInt32(next, length);
    return lengths;
}

OwnedFile openDataOf(PCacheEntry entry) {
    KSFileSys fileSys = nullptr;
    const KSPathName name = PCacheEntryGetPathName(entry, &fileSys);
    const OwnedPath path(name, {fileSys});
    require(path != nullptr, GeneralError::NoMemory);
    return openFile(fileSys, path.get(), KSFileModeRead);
}

}  // namespace

CachedProgram::CachedProgram(const PDFontRec& font) : font_(font) {
    // A subset holds only some of the font's glyphs, so name and subtype do not identify a program
    // that other documents can share. It gets no key, and is neither looked up nor stored.
    if (!font.isSubset())
        key_ = MD5().update(asBytes(font.nameText())).update(asBytes(atomText(font.subtype))).finish();
}

bool CachedProgram::exists() const { return hasKey() && PCacheIsKeyInCache(key_.data(), int32_t(key_.size())); }

bool CachedProgram::deliver(const PDFontExtractProcs& procs, void* clientData) const {
    if (!hasKey()) return false;
    const std::unique_ptr<PCacheEntryRec, Calls<PCacheEntryDestroy>> entry(
        PCacheGetEntry(key_.data(), int32_t(key_.size())));
    // A failure in here gives false, and `extract` then turns to the document; the host may
    // already have had an `end` call that reports failure.
    return entry && !caught([&] {
               const SegmentLengths lengths = lengthsOf(entry.get());
               // Declared before `source`, so that the stream is closed before the file it reads.
               const OwnedFile file = openDataOf(entry.get());
               OwnedStream source(KSFileStmRdOpen(file.get(), 0));
               source.push(A85StmRdOpen(source.get()));
               PDFontWriteProgramSegments(source.get(), font_.subtype, lengths, procs, clientData);
           });
}

// Errors stop here, since by now `extract` has delivered the program.
void CachedProgram::store(OvoObj program, SegmentLengths lengths) const {
    caught([&] {
        // The cache is in the clear.
        if (!hasKey() || !isNull(OvoDocGetEncryptDict(font_.doc->objects()))) return;
        char attributes[kAttributesSize];
        KSsprintf(attributes, "%d %d %d", lengths.clearText, lengths.encrypted, lengths.trailer);
        const OwnedStream source(OvoStreamOpenStm(program, OvoOpenFiltered));
        PCacheAddStream(key_.data(), int32_t(key_.size()), attributes, source.get(), /*encode=*/true);
    });
}

}  // namespace vern::fonts
