/*
 * Implements the life of a document record and the calls that read and change its fields, with
 * their bodies run through `entry`. A new record picks an empty slot of gSystem.stores for its
 * Store. destroy() gives the store up but leaves the record, so later calls that need the store
 * raise while plain fields can still be read. The functions at the end turn object numbers into
 * handles or file offsets through the store's indirect table.
 */
#include "objects/document.h"

#include <algorithm>

#include "objects/access.h"
#include "objects/system.h"

using namespace vern;
using namespace vern::objects;

namespace {

// Answers the index of the first null slot: with 0 and 1 taken and 2 null, it is 2. Nothing is
// reserved here, so the Store must be built before another slot is sought.
uint32_t freeSlot() {
    const auto slot = std::find(gSystem.stores.begin(), gSystem.stores.end(), nullptr);
    require(slot != gSystem.stores.end(), ObjectError::TooManyDocuments);
    return uint32_t(slot - gSystem.stores.begin());
}

// Null bytes make an absent part, whatever the length, though a length above kMaxCount is refused
// even then.
BodyPtr identifierPart(const uint8_t* bytes, uint32_t length) {
    requireArgument(length <= Body::kMaxCount);
    return bytes ? Body::newString(reinterpret_cast<const char*>(bytes), length) : nullptr;
}

// Lends the part's own characters, not a copy: the pointer is good only while that body lives, and
// OvoDocSetID and destroy() drop the record's hold on it.
void reportPart(const BodyPtr& part, uint8_t** bytes, uint32_t* length) {
    if (bytes) *bytes = part ? reinterpret_cast<uint8_t*>(part->chars()) : nullptr;
    if (length) *length = part ? part->count : 0;
}

}  // namespace

OvoDocRec::OvoDocRec(bool smallPages) : pageBytes(smallPages ? kSmallPageBytes : kLargePageBytes) {
    // Built last, when the other members have their values, because the store is given the record
    // itself.
    storage.emplace(*this, freeSlot(), pageBytes);
}

void OvoDocRec::destroy() {
    storage.reset();
    identifier = {};
    root = info = encrypt = kNull;
}

OvoDoc OvoNewDoc(KSBool smallPages) {
    return entry([&] { return make<OvoDocRec>(smallPages != 0).release(); });
}

void OvoDocDispose(OvoDoc doc) {
    entry([&] { const Owned<OvoDocRec> owned(doc); });
}

void OvoDocSave(OvoDoc) {}

void OvoDocGetVersion(OvoDoc doc, uint16_t* major, uint16_t* minor) {
    entry([&] {
        const OvoDocRec& rec = required(doc);
        if (major) *major = rec.majorVersion;
        if (minor) *minor = uint8_t(rec.minorVersion);
    });
}

int16_t OvoDocSetMinorVersion(OvoDoc doc, int16_t minor) {
    return entry([&] {
        OvoDocRec& rec = required(doc);
        // The version only rises: with 4 stored, 7 replaces it, while 3 or -1 changes nothing. The
        // answer is the number asked for, even then.
        if (minor > rec.minorVersion) rec.minorVersion = uint16_t(minor);
        return minor;
    });
}

KSBool OvoDocGetID(OvoDoc doc, uint8_t** part1, uint8_t** part2, uint32_t* length1, uint32_t* length2) {
    return entry([&]() -> KSBool {
        const OvoDocRec& rec = required(doc);
        // One part is enough for true; the missing one is reported as null with length 0. On false
        // the outputs are left untouched.
        if (!rec.identifier[0] && !rec.identifier[1]) return false;
        reportPart(rec.identifier[0], part1, length1);
        reportPart(rec.identifier[1], part2, length2);
        return true;
    });
}

void OvoDocSetID(OvoDoc doc, const uint8_t* part1, const uint8_t* part2, uint32_t length1, uint32_t length2) {
    entry([&] {
        requireArgument(doc != nullptr);
        // Both parts are made before either is stored, so a failure in the second leaves the old
        // identifier whole.
        BodyPtr first = identifierPart(part1, length1);
        BodyPtr second = identifierPart(part2, length2);
        doc->identifier = {std::move(first), std::move(second)};
    });
}

void OvoDocSetCryptData(OvoDoc doc, int32_t perObjectKeys, const uint8_t* key, int32_t length) {
    entry([&] {
        required(doc).store().forgetFileContents();
        // A null key sets an empty DocumentKey, and a negative length counts as 0.
        doc->keys.set(key ? DocumentKey({key, size_t(std::max(length, 0))}, perObjectKeys > 0) : DocumentKey());
    });
}

KSStm OvoDocGetStm(OvoDoc doc) {
    return entry([&] { return required(doc).file.stm; });
}
void OvoDocSetStm(OvoDoc doc, KSStm stm) {
    entry([&] { required(doc).file.stm = stm; });
}
KSFile OvoDocGetTempFile(OvoDoc doc) {
    // A destroyed document has no storage and gets null here, not an error.
    return entry([&] { return required(doc).storage ? doc->storage->spill().file() : nullptr; });
}

OvoObj OvoDocGetRoot(OvoDoc doc) {
    return entry([&] { return required(doc).root; });
}
void OvoDocSetRoot(OvoDoc doc, OvoObj root) {
    entry([&] { required(doc).root = root; });
}
OvoObj OvoDocGetInfoDict(OvoDoc doc) {
    return entry([&] { return required(doc).info; });
}
void OvoDocSetInfoDict(OvoDoc doc, OvoObj info) {
    entry([&] { required(doc).info = info; });
}
OvoObj OvoDocGetEncryptDict(OvoDoc doc) {
    return entry([&] { return required(doc).encrypt; });
}
void OvoDocSetEncryptDict(OvoDoc doc, OvoObj encrypt) {
    entry([&] { required(doc).encrypt = encrypt; });
}

KSBool OvoDocIsDirty(OvoDoc doc) {
    return entry([&] { return required(doc).dirty; });
}
void OvoDocSetDirty(OvoDoc doc, KSBool dirty) {
    entry([&] { required(doc).dirty = dirty != 0; });
}
int32_t OvoDocGetAddendaCount(OvoDoc doc) {
    return entry([&] { return required(doc).file.sections; });
}
KSBool OvoDocWasRebuilt(OvoDoc doc) {
    return entry([&] { return required(doc).file.rebuilt; });
}
void* OvoDocGetClientData(OvoDoc doc) {
    return entry([&] { return required(doc).clientData; });
}
void OvoDocSetClientData(OvoDoc doc, void* clientData) {
    entry([&] { required(doc).clientData = clientData; });
}

namespace vern::objects {

OvoObj reference(OvoDoc doc, int32_t number, int32_t generation, OvoObjType type) {
    Store& store = doc->store();
    EntryTable& table = store.indirectTable();
    // The cast makes a negative number huge, -1 becoming 4294967295, so one test refuses both
    // ends.
    if (uint32_t(number) >= std::max(doc->file.numberLimit, table.count())) return kNull;
    // A reference to nothing must not come to life when a new object is given the next number.
    table.extend(uint32_t(number) + 1);
    return handle(type, uint16_t(generation), store.indirectId(uint32_t(number)));
}

// Answers 0 for a number outside the table and for an entry that is not in the file. The offset
// lacks file.headerOffset, which readers must add.
int32_t fileOffsetOf(OvoDoc doc, int32_t number) {
    Store& store = doc->store();
    if (uint32_t(number) >= store.indirectTable().count()) return 0;
    const Entry& entry = store.entryAt(store.indirectId(uint32_t(number)));
    return entry.home == Home::File ? entry.offset() : 0;
}

int32_t pageBytes(OvoDoc doc) {
    return entry([&] { return required(doc).pageBytes; });
}

}  // namespace vern::objects
