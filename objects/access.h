// Conveniences for the layers above, beside the exported functions, which they call too.
#pragma once

#include <optional>
#include <string_view>

#include <vern/objects.h>

#include "objects/errors.h"
#include "objects/value.h"
#include "support/atoms/atoms.h"
#include "support/bytes.h"
#include "support/memory/containers.h"

namespace vern::objects {

inline bool isNull(OvoObj obj) { return OvoObjGetType(obj) == OvoNull; }
inline bool isInteger(OvoObj obj) { return OvoObjGetType(obj) == OvoInteger; }
inline bool isBoolean(OvoObj obj) { return OvoObjGetType(obj) == OvoBoolean; }
inline bool isName(OvoObj obj) { return OvoObjGetType(obj) == OvoName; }
inline bool isString(OvoObj obj) { return OvoObjGetType(obj) == OvoString; }
inline bool isDict(OvoObj obj) { return OvoObjGetType(obj) == OvoDict; }
inline bool isArray(OvoObj obj) { return OvoObjGetType(obj) == OvoArray; }
inline bool isStream(OvoObj obj) { return OvoObjGetType(obj) == OvoStream; }
inline bool isNumber(OvoObj obj) {
    const OvoObjType type = OvoObjGetType(obj);
    return type == OvoInteger || type == OvoFixed;
}
inline bool isName(OvoObj obj, KSAtom name) { return isName(obj) && OvoNameValue(obj) == name; }

// The value under `key`, unless it is absent or null.
inline std::optional<OvoObj> lookUp(OvoObj dict, KSAtom key) {
    const OvoObj value = OvoDictGet(dict, key);
    return isNull(value) ? std::nullopt : std::optional(value);
}

// The value under `key`, or under its abbreviation if that is absent or null.
inline OvoObj getEither(OvoObj dict, KSAtom key, KSAtom abbreviation) {
    const OvoObj value = OvoDictGet(dict, key);
    return isNull(value) ? OvoDictGet(dict, abbreviation) : value;
}

// Each answers `absent` for a key that is absent or null, and raises for a value of another type.
int32_t getInteger(OvoObj dict, KSAtom key, int32_t absent);
Fixed getFixed(OvoObj dict, KSAtom key, Fixed absent);
bool getBoolean(OvoObj dict, KSAtom key, bool absent);
KSAtom getName(OvoObj dict, KSAtom key, KSAtom absent = KSAtomNull);

struct Body;

// A string's bytes, kept alive without a copy even if the string leaves memory or is destroyed.
class LockedString {
public:
    explicit LockedString(OvoObj string);
    ~LockedString();
    LockedString(const LockedString&) = delete;

    std::string_view text() const { return text_; }  // Followed by a zero.
    Bytes bytes() const { return asBytes(text_); }

private:
    Body* body_;
    std::string_view text_;
};

inline String copyString(OvoObj string) { return String(LockedString(string).text()); }

inline OvoObj newString(OvoDoc doc, std::string_view text) {
    return OvoNewString(doc, false, text.data(), uint32_t(text.size()));
}

struct DictPair {
    KSAtom key;
    OvoObj value;
};

// Both take a stream for its dictionary.
int32_t pairCount(OvoObj dict);
DictPair pairAt(OvoObj dict, int32_t index);

// A walk by index that asks the store at every step, so the loop's body may load, change and drop objects at will.
template <auto count, auto at>
class Contents {
public:
    explicit Contents(OvoObj container) : container_(container) {}

    Contents begin() const { return *this; }
    std::nullptr_t end() const { return nullptr; }
    bool operator!=(std::nullptr_t) const { return index_ < count(container_); }
    auto operator*() const { return at(container_, index_); }
    void operator++() { ++index_; }

private:
    OvoObj container_;
    int32_t index_ = 0;
};

// for (OvoObj kid : elements(kids))      for (auto [key, value] : pairs(fonts))
inline auto elements(OvoObj array) { return Contents<OvoArrayLength, OvoArrayGet>(array); }
inline auto pairs(OvoObj dict) { return Contents<pairCount, pairAt>(dict); }

// For the readers of hint tables, who find objects by number and by position.

// A reference to an object that is taken to be of `type`, so that asking for its type does not read it.
OvoObj reference(OvoDoc doc, int32_t number, int32_t generation, OvoObjType type = kUnknownType);
// The offset that the cross-reference table gives for an object; 0 if the file does not hold it as it now is.
int32_t fileOffsetOf(OvoDoc doc, int32_t number);
// The size of the blocks in which the cross-reference table is read: 1024 or 4096.
int32_t pageBytes(OvoDoc doc);

// Parses the pairs of an inline image, up to and including "ID", into a direct dictionary for the caller to destroy.
OvoObj OvoReadImageDict(OvoDoc doc, KSStm content);

}  // namespace vern::objects
