/*
 * Opens documents over byte strings and turns objects into text that tests can compare. The
 * fixture keeps both the bytes and the streams over them, since a document reads from its stream
 * for as long as it is open. At the end it sorts out which streams the object system closes and
 * which are left to it.
 */
#include "tests/common/objects_fixture.h"

#include "objects/document.h"
#include "objects/system.h"
#include "support/streams/stream.h"

namespace vern::test {
namespace {

using namespace objects;

// Stopping at references keeps the text finite where objects refer to each other in a circle.
std::string describeSlot(OvoObj obj) {
    return isIndirect(obj) ? std::to_string(OvoObjGetID(obj)) + " R" : describe(obj);
}

}  // namespace

void startObjects() {
    OvoInit([](KSFileSys*, KSPathName* path) { *path = KSFileSysGetTempPathName(nullptr, nullptr); }, 0);
}

// For example, [1 2 0 R (a)] becomes "[1 2 R (a)]", and the real 1.5 becomes "98304f".
std::string describe(OvoObj obj) {
    std::string text;
    switch (OvoObjGetType(obj)) {
    case OvoInteger: return std::to_string(OvoIntegerValue(obj));
    case OvoFixed: return std::to_string(OvoFixedValue(obj)) + "f";
    case OvoBoolean: return OvoBooleanValue(obj) ? "true" : "false";
    case OvoName: return std::string("/") + OvoNameString(obj);
    case OvoString: return "(" + std::string(LockedString(obj).text()) + ")";
    case OvoStream: return describe(OvoStreamDict(obj)) + "{" + dataOf(obj) + "}";
    case OvoArray:
        for (const OvoObj element : elements(obj)) text += " " + describeSlot(element);
        // Each element brings a leading space and the first one is dropped here. Erasing from an
        // empty text is harmless, so an empty array gives "[]".
        return "[" + text.erase(0, 1) + "]";
    case OvoDict:
        for (const DictPair pair : pairs(obj))
            text += " " + describe(directName(pair.key)) + " " + describeSlot(pair.value);
        return "<<" + text.erase(0, 1) + ">>";
    default: return "null";
    }
}

std::string dataOf(OvoObj stream, OvoStreamOpenMode mode) {
    const OwnedStream data(OvoStreamOpenStm(stream, mode));
    std::string text;
    for (Bytes bytes = data->available(); !bytes.empty(); bytes = data->available()) {
        text += asText(bytes);
        data->consume(bytes.size());
    }
    return text;
}

ObjectsFixture::~ObjectsFixture() {
    // OvoFinalize closes the streams of the documents that are left.
    for (const Store* store : gSystem.stores) {
        // Streams of live documents leave the list, or they would be closed twice. Slots without a
        // store are skipped.
        if (store) streams_.remove(store->doc().file.stm);
    }
    OvoFinalize();
    for (KSStm stm : streams_) KSStmClose(stm);
}

KSStm ObjectsFixture::streamOver(std::string bytes) {
    // The stream points into the kept string. List elements stay where they are, so later
    // additions don't disturb it.
    const std::string& kept = files_.emplace_back(std::move(bytes));
    return streams_.emplace_back(KSMemStmRdOpen(kept.data(), int32_t(kept.size())));
}

OvoDoc ObjectsFixture::open(std::string bytes, bool allowRebuild, bool smallPages) {
    KSStm stm = streamOver(std::move(bytes));
    // Disposes of the document if opening it throws; on success the caller gets it through
    // release.
    std::unique_ptr<OvoDocRec, Calls<OvoDocDispose>> doc(OvoNewDoc(smallPages));
    OvoDocOpen(doc.get(), stm, allowRebuild, 0, 0);
    return doc.release();
}

OvoObj ObjectsFixture::parse(std::string_view text) {
    PdfBuilder pdf;
    pdf.add(text);
    return object(open(pdf.finish()), 1);
}

}  // namespace vern::test
