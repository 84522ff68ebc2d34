/*
 * Makes, counts and frees the single blocks that hold a head and its contents together. Each maker
 * starts a body with one owner, and the block is freed when the last owner lets go.
 */
#include "objects/store/body.h"

#include <algorithm>

namespace vern::objects {
namespace {

// The budget is kept in fixed figures, so that it admits the same objects on every machine.
constexpr int32_t kStringOverhead = 3;
constexpr int32_t kContainerOverhead = 4;
constexpr int32_t kSlotCost = 8;
constexpr int32_t kStreamCost = 32;

BodyPtr newBody(OvoObjType type, size_t count, size_t capacity, size_t trailingBytes) {
    void* block = allocate(1, sizeof(Body) + trailingBytes);
    return BodyPtr(new (block) Body{type, uint16_t(count), uint16_t(capacity)});
}

}  // namespace

void ReleaseBody::operator()(Body* body) const {
    if (--body->owners == 0) KSfree(body);
}

BodyPtr Body::newString(const char* bytes, size_t length) {
    // The extra byte holds the final zero and is not in the count.
    BodyPtr body = newBody(OvoString, length, length, length + 1);
    char* end = bytes ? std::copy_n(bytes, length, body->chars()) : std::fill_n(body->chars(), length, '\0');
    *end = '\0';
    return body;
}

BodyPtr Body::newContainer(OvoObjType type, std::span<const OvoObj> slots, size_t capacity) {
    // Slots between the count and the capacity are not filled here, so they must be set when the
    // count grows.
    BodyPtr body = newBody(type, slots.size(), capacity, capacity * sizeof(OvoObj));
    std::copy(slots.begin(), slots.end(), body->slots().begin());
    return body;
}

BodyPtr Body::newStream(OvoObj dict, StreamData data) {
    BodyPtr body = newBody(OvoStream, 1, 1, sizeof dict + sizeof data);
    body->slots()[0] = dict;
    body->stream() = data;
    return body;
}

int32_t Body::cost() const {
    if (type == OvoString) return count + kStringOverhead;
    // Goes by capacity, not count: an array with room for 10 slots costs 84, however few are in
    // use.
    return type == OvoStream ? kStreamCost : capacity * kSlotCost + kContainerOverhead;
}

}  // namespace vern::objects
