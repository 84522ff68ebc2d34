// What the two words of an OvoObj mean. Nothing here looks at a document.
//
//   tag:  type in bits 0-3, the indirect mark in bit 4, the generation in bits 16-31
//   body: the value of a direct scalar; otherwise an ObjectId
#pragma once

#include <vern/objects.h>

namespace vern::objects {

inline constexpr OvoObj kNull = {0, 0};

// The type of a reference that was read before its object.
inline constexpr OvoObjType kUnknownType = 15;

// Names an entry: the document's slot in bits 24-31, the table in bit 23, the index below that. 0 names nothing.
using ObjectId = uint32_t;
inline constexpr ObjectId kIndirectId = 1U << 23;
inline constexpr uint32_t kMaxIndex = kIndirectId - 1;

constexpr ObjectId makeId(uint32_t slot, bool indirect, uint32_t index) {
    return slot << 24 | (indirect ? kIndirectId : 0) | index;
}
constexpr uint32_t slotOf(ObjectId id) { return id >> 24; }
constexpr uint32_t indexOf(ObjectId id) { return id & kMaxIndex; }
constexpr bool isIndirectId(ObjectId id) { return (id & kIndirectId) != 0; }

inline constexpr uint32_t kTypeMask = 0xF;
inline constexpr uint32_t kIndirectTag = 0x10;

constexpr bool isCompositeType(OvoObjType type) { return type >= OvoString && type <= OvoStream; }

// The type that the value itself claims. OvoObjGetType gives the real one.
constexpr OvoObjType statedType(OvoObj obj) { return OvoObjType(obj.tag & kTypeMask); }
constexpr uint16_t generationOf(OvoObj obj) { return uint16_t(obj.tag >> 16); }
constexpr bool isIndirect(OvoObj obj) { return (obj.tag & kIndirectTag) != 0; }
constexpr bool isDirectScalar(OvoObj obj) { return (obj.tag & (kIndirectTag | kTypeMask)) <= OvoName; }
constexpr bool isDirectComposite(OvoObj obj) { return !isIndirect(obj) && !isDirectScalar(obj); }

constexpr OvoObj scalar(OvoObjType type, int32_t value) { return {uint32_t(type), uint32_t(value)}; }
constexpr OvoObj directInteger(int32_t value) { return scalar(OvoInteger, value); }
constexpr OvoObj directFixed(Fixed value) { return scalar(OvoFixed, value); }
constexpr OvoObj directBoolean(bool value) { return scalar(OvoBoolean, value); }
constexpr OvoObj directName(KSAtom name) { return scalar(OvoName, name); }

constexpr OvoObj handle(OvoObjType type, uint16_t generation, ObjectId id) {
    return {uint32_t(generation) << 16 | (isIndirectId(id) ? kIndirectTag : 0) | uint32_t(type), id};
}

// The same for all values that name one object, and different for any two objects or direct scalars. Unlike
// OvoObjEqual it reads nothing, which makes it the key for maps and visited sets.
constexpr uint64_t identityOf(OvoObj obj) {
    return uint64_t(isIndirect(obj) ? obj.tag & ~kTypeMask : obj.tag) << 32 | obj.body;
}

}  // namespace vern::objects
