/*
 * Creates streams, replaces their contents and opens them for reading. New data is copied at once
 * to the store's spill file, encoded and encrypted on the way, and the object is then pointed at
 * the copied extent. Reading stacks the reverse steps on a slice of whichever file holds the
 * bytes. Both directions take the filters from the dictionary and the key from the document, so
 * the two chains must mirror each other.
 */
#include "objects/streams.h"

#include "objects/access.h"
#include "objects/document.h"
#include "objects/filters/filters.h"
#include "objects/filters/slice.h"
#include "objects/resolve.h"
#include "objects/store/container_edit.h"
#include "support/scope.h"

namespace vern::objects {
namespace {

// The data that a caller supplies for a stream.
struct Supply {
    KSStm source;
    int32_t start;
    bool decoded;
    OvoObj encodeParms;
    int32_t length;
};

int32_t lengthIn(OvoObj dict) { return OvoIntegerValue(OvoDictGet(dict, "Length"_atom)); }

bool hasFilter(OvoObj dict) {
    const OvoObj filter = OvoDictGet(dict, "Filter"_atom);
    return isArray(filter) ? OvoArrayLength(filter) != 0 : !isNull(filter);
}

OwnedStream openData(OvoObj stream, OvoStreamOpenMode mode) {
    const StreamData data = bodyOf(stream, OvoStream).stream();
    OvoDocRec& doc = storeOf(stream)->doc();
    const int32_t length = lengthIn(stream);
    const bool decode = mode == OvoOpenFiltered && hasFilter(stream);

    ObjectKey key;
    // Raw mode leaves the key empty, so stored bytes come out as they are. Spilled data needs the
    // key number that was noted when it was copied.
    if (mode != OvoOpenRaw)
        key = data.spilled ? doc.keys.forSpilled(data.keyNumber, stream) : doc.keys.forObject(stream);

    // A decoder finds the end of its own data, which saves many a file whose Length is wrong.
    const bool decoderFindsEnd = decode && !key;
    // For spilled data the extent's own length is the ceiling. With an extent of 40 bytes, a
    // Length of 50 or -1 gives 40; a Length of 30 is kept, unless the decoder is to find the end
    // and gets all 40.
    int32_t limit = length;
    if (data.spilled && (decoderFindsEnd || limit < 0 || limit > data.length)) limit = data.length;
    const bool confirmLength = decoderFindsEnd && !data.spilled;
    KSStm base = data.spilled ? doc.store().spill().reader() : doc.file.stm;
    require(base != nullptr, GeneralError::NotAvailable);

    OwnedStream chain(
        OvoStmOpenSlice(limit, base, data.start, confirmLength ? SliceEnd::WhereConfirmed : SliceEnd::AtLength));
    // Decryption sits below decoding because the writer encrypts last.
    if (key) chain.push(RC4StmRdOpen(chain.get(), -1, key.bytes()));
    if (decode) chain.push(OvoStmBuildFilterChain(stream, kNull, true, chain.get()));
    return chain;
}

// Copies the supply to the spill file, in the form that the document's own file would hold it in.
StreamData OvoStreamWriteData(OvoObj stream, OvoObj dict, const Supply& supply) {
    OvoDocRec& doc = storeOf(stream)->doc();
    const int32_t statedLength = lengthIn(dict);
    // The dictionary gives the length of encoded data, the caller that of decoded data. A negative
    // length passes the check after the copy, as no count is below it.
    const int32_t length = supply.decoded ? supply.length : statedLength;
    requireArgument(supply.source != nullptr || length == 0);
    const int32_t keyNumber = doc.keys.currentNumber();
    const ObjectKey key = doc.keys.forObject(stream);

    const SpillFile::Extent extent = doc.store().spill().append([&](KSStm file) {
        OwnedStream source(OvoStmOpenSlice(length, supply.source, supply.start));
        // Bytes from the document's own file are decrypted first, or the target chain would
        // encrypt them a second time.
        if (key && supply.source == doc.file.stm) source.push(RC4StmRdOpen(source.get(), -1, key.bytes()));

        // Each push goes on top, so written bytes pass the encoder first, then the cipher, and
        // then reach the file.
        OwnedStream target = OwnedStream::above(file);
        if (key) target.push(RC4StmWrOpen(target.get(), key.bytes()));
        if (supply.decoded && hasFilter(dict)) {
            target.push(OvoStmBuildFilterChain(dict, supply.encodeParms, false, target.get()));
        }
        require(copyData(source.get(), target.get()) >= length, ObjectError::StreamTooShort);
        // An encoder may hold bytes back until it is closed, so a failed close counts as a failed
        // write.
        require(target.close(), ObjectError::WriteFailed);
    });
    return {true, extent.start, extent.length, keyNumber};
}

void setLength(OvoObj dict, int32_t length) {
    const OvoObj stated = OvoDictGet(dict, "Length"_atom);
    if (OvoIntegerValue(stated) == length) return;
    // An indirect Length is changed in its own object, and the dictionary keeps its reference.
    if (isIndirect(stated)) return OvoChangeIntegerValue(stated, length);
    OvoDictPut(dict, "Length"_atom, directInteger(length));
}

void setData(OvoObj stream, OvoObj dict, const Supply& supply) {
    // Asking first spares the copy for a dictionary that would be refused.
    ContainerEdit(stream, OvoStream).admit(dict, 0);
    // The stream keeps its old dictionary and data until the copy has succeeded, so a failure here
    // leaves both in place.
    const StreamData data = OvoStreamWriteData(stream, dict, supply);

    ContainerEdit edit(stream, OvoStream);
    edit.admit(dict, 0);
    setLength(dict, data.length);
    edit.put(0, dict);
    edit.body().stream() = data;
}

OvoObj createStream(OvoDoc doc, OvoObj dict, const Supply& supply) {
    const bool ownDict = isNull(dict);
    require(ownDict || isDict(dict), ObjectError::ExpectedDict);
    require(ownDict || !isIndirect(dict), ObjectError::IndirectStreamDict);

    const OvoObj stream = doc->store().create(Body::newStream(kNull, {}), true);
    // Captures by reference, to see the dictionary made below. A dictionary that the caller passed
    // in is not destroyed.
    ScopeExit undo([&] {
        OvoObjDestroy(stream);
        if (ownDict) OvoObjDestroy(dict);
    });
    if (ownDict) dict = OvoNewDict(doc, false, 1);
    if (!OvoDictKnown(dict, "Length"_atom)) {
        // The encoded size is known only after the copy. The placeholder is then an integer object
        // of its own, which setLength changes in place: 1000 decoded bytes that encode to 400 turn
        // it from 1000 into 400.
        const bool unknown = supply.length < 0 || (supply.decoded && hasFilter(dict));
        OvoDictPut(dict, "Length"_atom, OvoNewInteger(doc, unknown, supply.length));
    }
    setData(stream, dict, supply);
    undo.dismiss();
    return stream;
}

}  // namespace

int64_t copyData(KSStm source, KSStm target) {
    int64_t copied = 0;
    for (Bytes bytes = source->available(); !bytes.empty(); bytes = source->available()) {
        require(target->writeAll(bytes), ObjectError::WriteFailed);
        source->consume(bytes.size());
        copied += int64_t(bytes.size());
    }
    return copied;
}

}  // namespace vern::objects

using namespace vern;
using namespace vern::objects;

OvoObj OvoNewStream(OvoDoc doc, KSBool indirect, KSStm source, int32_t start, KSBool decoded, OvoObj dict,
                    OvoObj encodeParms, int32_t length) {
    return entry([&] {
        requireArgument(indirect != 0);
        return createStream(doc, dict, {source, start, decoded != 0, encodeParms, length});
    });
}

void OvoStreamSetData(OvoObj stream, KSStm source, int32_t start, KSBool decoded, OvoObj dict, OvoObj encodeParms,
                      int32_t length) {
    entry([&] {
        // The result is dropped; the call puts `stream` through the checks on the way to its
        // Length.
        OvoStreamLength(stream);
        if (isNull(dict)) dict = OvoStreamDict(stream);
        require(isDict(dict), ObjectError::BadStreamDict);
        require(!isIndirect(dict), ObjectError::IndirectStreamDict);
        setData(stream, dict, {source, start, decoded != 0, encodeParms, length});
    });
}

OvoObj OvoStreamDict(OvoObj stream) {
    return entry([&] {
        const OvoObj dict = bodyOf(stream, OvoStream).slots()[0];
        return isDict(dict) ? dict : kNull;
    });
}

int32_t OvoStreamLength(OvoObj stream) {
    return entry([&] { return lengthIn(OvoStreamDict(stream)); });
}

int32_t OvoStreamPos(OvoObj stream) {
    return entry([&] {
        const StreamData data = bodyOf(stream, OvoStream).stream();
        // The start of spilled data counts from the beginning of the spill file, so it is no
        // position in the document.
        require(!data.spilled, ObjectError::WrongKindOfObject);
        return data.start;
    });
}

KSStm OvoStreamOpenStm(OvoObj stream, OvoStreamOpenMode mode) {
    return entry([&] { return openData(stream, mode).release(); });
}

int32_t OvoStreamGetData(OvoObj stream, void* buffer, int32_t max) {
    return entry([&] {
        requireArgument(buffer != nullptr);
        // Opens the stream afresh, so each call reads from the beginning of the data. A negative
        // `max` reads nothing.
        return int32_t(openData(stream, OvoOpenFiltered)->read(buffer, max > 0 ? size_t(max) : 0));
    });
}
