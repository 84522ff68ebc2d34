/*
 * Parses one object from the place its entry names, in the document's file or the spill file, and
 * answers it as a Draft. readObject chooses the reader and then checks the type. In a rebuilt file
 * a stream's Length is tested and, if need be, replaced before the stream body is made. That test
 * may resolve a reference and so read another object midway, which is why stream positions are
 * kept and doc.resolvingLength is shared between the nested reads.
 */
#include "objects/file/object_reader.h"

#include "objects/access.h"
#include "objects/document.h"
#include "objects/file/scanning.h"
#include "objects/parser.h"
#include "objects/resolve.h"
#include "support/arithmetic.h"

namespace vern::objects {
namespace {

// Skips the rest of the line that holds the word "stream", and answers where the data starts.
int32_t skipToData(KSStm stm) {
    int byte = stm->get();
    while (byte != '\r' && byte != '\n' && byte != KSStmRec::kEnd) byte = stm->get();
    // CR LF is one line end, and a lone CR will do as well: in both cases the data starts right
    // after it.
    if (byte == '\r' && stm->peek() == '\n') stm->consume(1);
    return stm->tell();
}

// Keys and values alternate, hence the step of 2. The answer points into the body and is of no use
// once that body is replaced.
OvoObj* findLength(Body& dict) {
    const std::span<OvoObj> slots = dict.slots();
    for (size_t key = 0; key < slots.size(); key += 2) {
        if (identityOf(slots[key]) == identityOf(directName("Length"_atom))) return &slots[key + 1];
    }
    return nullptr;
}

bool endstreamFollows(OvoDocRec& doc, int32_t start, OvoObj length) {
    if (isDirectComposite(length)) return false;
    try {
        // Up while a reference is resolved: if it leads to a stream, correctLength raises, and the
        // handler below turns that into false.
        const ScopedValue resolving(doc.resolvingLength, true);
        if (!isInteger(length) || OvoIntegerValue(length) < 0) return false;
        // With data at 500 and a Length of 80, the next token from 580 on must be "endstream".
        doc.file.stm->seek(saturatingAdd(start, OvoIntegerValue(length)));
        return Tokens(doc.file.stm).next().is("endstream");
    } catch (const Error& error) {
        if (isTransient(error)) throw;
        return false;
    }
}

// Whatever damaged the file may have changed the size of its streams, so there a Length is believed only if it fits.
void correctLength(OvoDocRec& doc, BodyPtr& dict, int32_t start) {
    // A stream is no Length. Giving up here ends the recursion through streams that name each other, or themselves.
    require(!doc.resolvingLength, ObjectError::ExpectedNumber);

    OvoObj* length = findLength(*dict);
    if (length && endstreamFollows(doc, start, *length)) return;

    // The test above may have moved the stream.
    doc.file.stm->seek(start);
    const std::optional<int32_t> end = findEndstream(doc.file.stm);
    require(end.has_value(), SyntaxError::MissingStreamKeyword);
    if (!length) {
        require(dict->count + 2U <= Body::kMaxCount, ObjectError::ContainerFull);
        dict = Body::newContainer(OvoDict, dict->slots(), dict->count + 2U);
        // The new body has room for the pair but does not count it yet. Raising the count, say
        // from 6 to 8, brings slots 6 and 7 into slots().
        dict->count += 2;
        dict->slots().last(2)[0] = directName("Length"_atom);
        length = &dict->slots().back();
    }
    *length = directInteger(*end - start);
}

Draft readFromFile(OvoDocRec& doc, OvoObj obj, int32_t offset) {
    KSStm stm = doc.file.stm;
    require(stm != nullptr, GeneralError::NotAvailable);
    const auto restore = keepPosition(stm);
    // Entries hold offsets as the file states them: 900 becomes 910 if ten bytes precede the
    // header. A rebuild sets headerOffset to 0.
    stm->seek(saturatingAdd(offset, doc.file.headerOffset));

    Parser parser(&doc, stm);
    // The strings of the encryption dictionary are not enciphered themselves, so it gets no key.
    if (identityOf(obj) == identityOf(doc.encrypt)) {
        parser.expectEncryptDict();
    } else {
        parser.decryptWith(doc.keys.forObject(obj));
    }
    parser.readHeader(obj);
    Draft draft = parser.readValue();
    if (statedType(draft.value) != OvoDict || statedType(obj) == OvoDict) return draft;
    if (!parser.nextToken().is("stream")) {
        require(statedType(obj) != OvoStream, SyntaxError::MissingStreamKeyword);
        return draft;
    }

    const int32_t start = skipToData(stm);
    // Must come before newStream. It may put a new body in the draft, but at the same index, so
    // draft.value still names it.
    if (doc.file.rebuilt) correctLength(doc, draft.bodies[draft.value.body], start);
    draft.value = draft.add(Body::newStream(draft.value, {.start = start}));
    return draft;
}

Draft readFromSpill(OvoDocRec& doc, OvoObj obj, int32_t offset) {
    KSStm stm = doc.store().spill().reader();
    const auto restore = keepPosition(stm);
    stm->seek(offset);

    Parser parser(&doc, stm, Parser::Dialect::Spill);
    const auto readInteger = [&] {
        const OvoToken& token = parser.nextToken();
        require(token.isInteger(), ObjectError::ReadFailed);
        return token.value;
    };
    // The key's number comes first in the spilled record, since the value cannot be deciphered
    // without it.
    parser.decryptWith(doc.keys.forSpilled(readInteger(), obj));
    if (isIndirect(obj)) parser.readHeader(obj);
    Draft draft = parser.readValue();
    if (statedType(obj) != OvoStream) return draft;

    require(parser.nextToken().is("stream"), SyntaxError::MissingStreamKeyword);
    // Braces guarantee evaluation from left to right, so the four numbers are read in the order
    // they were written. Arguments in parentheses would not.
    const StreamData data = {readInteger() != 0, readInteger(), readInteger(), readInteger()};
    draft.value = draft.add(Body::newStream(draft.value, data));
    return draft;
}

}  // namespace

Draft readObject(OvoDocRec& doc, ObjectId id, const Entry& entry) {
    const OvoObj obj = handle(entry.type, entry.generation, id);
    // Whatever is not in the file goes to the spill reader, so callers must rule out free and
    // unread entries.
    Draft draft = (entry.home == Home::File ? readFromFile : readFromSpill)(doc, obj, entry.offset());
    if (entry.type != kUnknownType && entry.type != statedType(draft.value)) OvoRaiseTypeError(entry.type);
    return draft;
}

}  // namespace vern::objects
