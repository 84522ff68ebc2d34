/*
 * Takes a trailer dictionary from the file and moves the values a document keeps into their
 * fields, three in the document record and the identifier in the trailer itself. Each further
 * trailer read replaces a field only if it states a value for it. Replaced values and the rest of
 * the dictionary are freed. The identifier waits for storeIdentifier, which looks at its strings.
 */
#include "objects/file/trailer.h"

#include "objects/access.h"
#include "objects/document.h"
#include "objects/file/scanning.h"
#include "objects/parser.h"
#include "objects/store/container_edit.h"

namespace vern::objects {

OvoObj* Trailer::fieldFor(OvoObj key) {
    if (statedType(key) != OvoName) return nullptr;
    switch (key.body) {
    case "Root"_atom: return &doc_.root;
    case "Info"_atom: return &doc_.info;
    case "Encrypt"_atom: return &doc_.encrypt;
    case "ID"_atom: return &identifier_;
    default: return nullptr;
    }
}

void Trailer::discard(OvoObj value) {
    if (isDirectComposite(value)) doc_.store().freeTree(value);
}

void Trailer::read() {
    require(Tokens(doc_.file.stm).nextGuarded().is("<<"), SyntaxError::BadTrailer);
    const OvoObj dict = doc_.store().createDirect(Parser(&doc_, doc_.file.stm).readOpenDictionary());

    ContainerEdit edit(dict, OvoDict);
    // Backwards, because the first of two equal keys is the one that counts.
    for (size_t end = edit.slots().size(); end != 0; end -= 2) {
        OvoObj* field = fieldFor(edit.slots()[end - 2]);
        if (!field || statedType(edit.slots()[end - 1]) == OvoNull) continue;
        // Null takes the value's place in the dictionary, so that freeing the dictionary below
        // leaves alone what the field now holds.
        discard(std::exchange(*field, edit.put(end - 1, kNull)));
    }
    discard(dict);
}

void Trailer::storeIdentifier() {
    if (isArray(identifier_)) {
        const LockedString first(OvoArrayGet(identifier_, 0));
        const LockedString second(OvoArrayGet(identifier_, 1));
        OvoDocSetID(&doc_, second.bytes().data(), first.bytes().data(), uint32_t(second.bytes().size()),
                    uint32_t(first.bytes().size()));
    }
    // Back to null, so a second call stores nothing.
    discard(std::exchange(identifier_, kNull));
}

}  // namespace vern::objects
