// What all objects have in common, and the scalars and strings.
#include "objects/access.h"
#include "objects/document.h"
#include "objects/resolve.h"
#include "support/geometry/fixed.h"

namespace vern::objects {
namespace {

// A handle that states a proper type is believed, and the store need only know the object.
// Otherwise the type is the one in the entry that findTyped gives. With no store or no entry, the
// object counts as null.
OvoObjType typeOf(OvoObj obj) {
    if (isDirectScalar(obj)) return statedType(obj);
    Store* store = storeOf(obj);
    const bool stated = statedType(obj) <= OvoStream;
    const Entry* entry = !store ? nullptr : stated ? store->find(obj) : store->findTyped(obj);
    return !entry ? OvoNull : stated ? statedType(obj) : entry->type;
}

// An indirect scalar as a direct one. What is not a scalar becomes null.
OvoObj scalarOf(OvoObj obj) {
    if (isDirectScalar(obj)) return obj;
    Store* store = storeOf(obj);
    const Entry* entry = store ? store->findTyped(obj) : nullptr;
    // The comparison relies on OvoObjType listing the scalar types up to OvoName before the
    // composite ones.
    return entry && entry->type <= OvoName ? scalar(entry->type, entry->value) : kNull;
}

// Converts nothing: a Fixed asked for as an Integer raises. An object that is missing has become
// null by then, so it raises too, unless null is the type asked for.
int32_t scalarValue(OvoObj obj, OvoObjType type) {
    const OvoObj value = scalarOf(obj);
    if (statedType(value) != type) OvoRaiseTypeError(type);
    return int32_t(value.body);
}

// The document is looked at only for an indirect object. A direct scalar carries its value in the
// handle, so `doc` plays no part in it.
OvoObj newScalar(OvoDoc doc, KSBool indirect, OvoObj value) {
    return indirect ? entry([&] { return required(doc).store().createIndirect(value); }) : value;
}

// Raises for a direct scalar, which has no entry, but answers null when the document is gone or
// the store does not know the object.
Entry* findEntry(OvoObj obj) {
    require(!isDirectScalar(obj), ObjectError::WrongKindOfObject);
    Store* store = storeOf(obj);
    return store ? store->find(obj) : nullptr;
}

}  // namespace

void OvoRaiseTypeError(OvoObjType expected) {
    switch (expected) {
    case OvoNull: raise(ObjectError::ExpectedNull);
    case OvoInteger:
    // Both kinds of number share one error. No case runs into the next, because raise does not
    // return.
    case OvoFixed: raise(ObjectError::ExpectedNumber);
    case OvoBoolean: raise(ObjectError::ExpectedBoolean);
    case OvoName: raise(ObjectError::ExpectedName);
    case OvoString: raise(ObjectError::ExpectedString);
    case OvoDict: raise(ObjectError::ExpectedDict);
    case OvoArray: raise(ObjectError::ExpectedArray);
    case OvoStream: raise(ObjectError::ExpectedStream);
    default: raise(ObjectError::MalformedObject);
    }
}

// Takes a share of its own, so the text stays readable even if the store drops the string
// meanwhile. The count passes to a raw pointer, which the destructor must give back, and body_ has
// to be initialized before text_, which is read through it.
LockedString::LockedString(OvoObj string) : body_(bodyOf(string, OvoString).share().release()), text_(body_->text()) {}

LockedString::~LockedString() { ReleaseBody()(body_); }

}  // namespace vern::objects

using namespace vern;
using namespace vern::objects;

OvoObjType OvoObjGetType(OvoObj obj) {
    return isDirectScalar(obj) ? statedType(obj) : entry([&] { return typeOf(obj); });
}

KSBool OvoObjIsIndirect(OvoObj obj) { return isIndirect(obj); }

int32_t OvoObjGetID(OvoObj obj) {
    return entry([&] {
        require(!isDirectScalar(obj), ObjectError::WrongKindOfObject);
        return int32_t(indexOf(obj.body));
    });
}

OvoDoc OvoObjGetDoc(OvoObj obj) {
    return entry([&] {
        require(!isDirectScalar(obj), ObjectError::WrongKindOfObject);
        Store* store = storeOf(obj);
        return store ? &store->doc() : nullptr;
    });
}

// Composites compare by identity, not by contents: two strings with the same bytes but different
// ids are unequal. Types are looked up only when the identities differ, so that a reference to a
// missing object still equals a direct null.
KSBool OvoObjEqual(OvoObj a, OvoObj b) {
    return identityOf(a) == identityOf(b) || entry([&] { return typeOf(b) == OvoNull && typeOf(a) == OvoNull; });
}

// A direct integer 5 hashes to 5, while an indirect object whose body is 5 hashes to 0x100005, so
// small integers and low object numbers do not collide.
uint32_t OvoObjHash(OvoObj obj) {
    constexpr uint32_t kIndirectFlip = 0x100000;
    return isIndirect(obj) ? obj.body ^ kIndirectFlip : obj.body;
}

KSBool OvoObjGetClientFlag(OvoObj obj) {
    return entry([&] {
        const Entry* found = findEntry(obj);
        return found && found->clientFlag != 0;
    });
}

void OvoObjSetClientFlag(OvoObj obj, uint16_t flag) {
    entry([&] {
        // Only the low four bits are kept: 0x1F is stored as 0xF. The getter then reduces them to
        // zero or not zero.
        if (findEntry(obj)) storeOf(obj)->edit(obj.body).clientFlag = flag & 0xF;
    });
}

// Answers false only when proc stopped the walk by answering zero. A scalar has nothing to visit
// and answers true.
KSBool OvoObjEnum(OvoObj obj, OvoObjEnumProc proc, void* clientData) {
    return entry([&] {
        requireArgument(proc != nullptr);
        const OvoObjType type = typeOf(obj);
        // A stream makes one call, with its dictionary in the place of the first item, and does
        // not go into the dictionary's pairs.
        if (type == OvoStream) return callHost(proc, OvoStreamDict(obj), kNull, clientData) != 0;
        if (type != OvoDict && type != OvoArray) return true;

        const size_t step = type == OvoDict ? 2 : 1;
        for (size_t index = 0;; index += step) {
            const std::span<OvoObj> slots = bodyOf(obj, type).slots();  // Afresh, since proc may do anything.
            // Tested on each round against the current size, since proc may have shortened the
            // container.
            if (index >= slots.size()) return true;
            if (!callHost(proc, slots[index], type == OvoDict ? slots[index + 1] : kNull, clientData)) return false;
        }
    });
}

void OvoObjUnload(OvoObj obj) {
    if (Store* store = storeOf(obj)) store->unload(obj);
}

void OvoObjUnloadTree(OvoObj obj) { OvoObjUnload(obj); }

OvoObj OvoNewNull() { return kNull; }

OvoObj OvoNewInteger(OvoDoc doc, KSBool indirect, int32_t value) {
    return newScalar(doc, indirect, directInteger(value));
}

OvoObj OvoNewFixed(OvoDoc doc, KSBool indirect, Fixed value) { return newScalar(doc, indirect, directFixed(value)); }

OvoObj OvoNewBoolean(OvoDoc doc, KSBool indirect, KSBool value) {
    return newScalar(doc, indirect, directBoolean(value != 0));
}

OvoObj OvoNewName(OvoDoc doc, KSBool indirect, KSAtom name) { return newScalar(doc, indirect, directName(name)); }

OvoObj OvoNewString(OvoDoc doc, KSBool indirect, const char* bytes, uint32_t length) {
    return entry([&] {
        // Must come before the body is made, whose count has 16 bits: a length of 65536 would be
        // kept as 0.
        require(length <= Body::kMaxCount, SyntaxError::StringTooLong);
        return required(doc).store().create(Body::newString(bytes, length), indirect != 0);
    });
}

int32_t OvoIntegerValue(OvoObj obj) {
    return entry([&] {
        const OvoObj value = scalarOf(obj);
        // A Fixed is rounded, so 2.75 reads as 3. Anything else must be an Integer or it raises.
        return statedType(value) == OvoFixed ? fixedRound(Fixed(value.body)) : scalarValue(value, OvoInteger);
    });
}

Fixed OvoFixedValue(OvoObj obj) {
    return entry([&] {
        const OvoObj value = scalarOf(obj);
        // An integer past the 16-bit range stands at the nearest end of it: wrapping would turn a coordinate of
        // -100000 into a small positive one.
        return statedType(value) == OvoInteger ? intToFixed(int32_t(value.body)) : scalarValue(value, OvoFixed);
    });
}

KSBool OvoBooleanValue(OvoObj obj) {
    return entry([&] { return KSBool(scalarValue(obj, OvoBoolean)); });
}

KSAtom OvoNameValue(OvoObj obj) {
    return entry([&] { return KSAtom(scalarValue(obj, OvoName)); });
}

const char* OvoNameString(OvoObj obj) { return KSAtomGetString(OvoNameValue(obj)); }

char* OvoStringValue(OvoObj obj, uint32_t* length) {
    return entry([&] {
        Body& string = bodyOf(obj, OvoString);
        // The length is optional, but without it a string that has zeros inside cannot be
        // measured.
        if (length) *length = string.count;
        return storeOf(obj)->lend(string);
    });
}

void OvoChangeIntegerValue(OvoObj obj, int32_t value) {
    entry([&] {
        // Called only for its check, before anything is changed. It also proves that an indirect
        // object still has a store, since one without a store reads as null and raises.
        scalarValue(obj, OvoInteger);
        // A direct integer lives in the caller's own copy of the handle, so there is nothing
        // shared to change.
        require(isIndirect(obj), ObjectError::WrongKindOfObject);
        Store& store = *storeOf(obj);
        store.edit(obj.body).value = value;
        store.markChanged(obj.body);
    });
}
