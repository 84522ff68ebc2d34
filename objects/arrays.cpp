/*
 * Creates, reads and edits PDF arrays, whose elements lie in the slots of a body that `bodyOf`
 * fetches. Changes go through a ContainerEdit: it is opened first, asked to admit a new value
 * before the slots are resized, and given the value with `put`. Search and removal are built on
 * the reading functions.
 */
#include <algorithm>

#include "objects/access.h"
#include "objects/document.h"
#include "objects/resolve.h"
#include "objects/store/container_edit.h"

using namespace vern;
using namespace vern::objects;

namespace {

constexpr size_t kDefaultCapacity = 4;

}  // namespace

OvoObj OvoNewArray(OvoDoc doc, KSBool indirect, int32_t capacity) {
    return entry([&] {
        const size_t slots = capacity > 0 ? size_t(capacity) : kDefaultCapacity;
        require(slots <= kMaxSlots, ObjectError::ContainerFull);
        return required(doc).store().create(Body::newContainer(OvoArray, {}, slots), indirect != 0);
    });
}

int32_t OvoArrayLength(OvoObj array) {
    return entry([&] { return bodyOf(array, OvoArray).count; });
}

OvoObj OvoArrayGet(OvoObj array, int32_t index) {
    return entry([&] {
        const std::span<OvoObj> slots = bodyOf(array, OvoArray).slots();
        // A negative index becomes a huge size_t, so this one comparison answers null for -1 as
        // well as for the length itself.
        return size_t(index) < slots.size() ? slots[size_t(index)] : kNull;
    });
}

void OvoArrayPut(OvoObj array, int32_t index, OvoObj value) {
    entry([&] {
        ContainerEdit edit(array, OvoArray);
        requireArgument(index >= 0);
        const auto at = size_t(index);
        edit.admit(value, at);
        // Writing past the end lengthens the array: index 5 in an array of 2 resizes it to 6.
        if (at >= edit.slots().size()) edit.resize(at + 1);
        edit.put(at, value);
    });
}

void OvoArrayInsert(OvoObj array, int32_t index, OvoObj value) {
    entry([&] {
        ContainerEdit edit(array, OvoArray);
        const size_t at = std::min(size_t(std::max(index, 0)), edit.slots().size());
        edit.admit(value);
        edit.resize(edit.slots().size() + 1);
        const std::span<OvoObj> moved = edit.slots().subspan(at);
        // The new slot is the last one, and the rotation brings it to `at`: for index 1, [a b c _]
        // becomes [a _ b c].
        std::rotate(moved.begin(), moved.end() - 1, moved.end());
        edit.put(at, value);
    });
}

int32_t OvoArrayFind(OvoObj array, OvoObj value) {
    return entry([&] {
        // Only a search for null has to read the elements' objects.
        const bool wantsNull = isNull(value);
        for (int32_t index = 0; index < OvoArrayLength(array); ++index) {
            const OvoObj element = OvoArrayGet(array, index);
            if (wantsNull ? isNull(element) : identityOf(element) == identityOf(value)) return index;
        }
        return -1;
    });
}

void OvoArrayRemove(OvoObj array, OvoObj value) {
    entry([&] {
        const int32_t index = OvoArrayFind(array, value);
        if (index < 0) return;
        ContainerEdit edit(array, OvoArray);
        // The element is dropped through the edit while still in place; then the null is rotated
        // to the end and cut off: [a b c], [a null c], [a c null], [a c].
        edit.put(size_t(index), kNull);
        const std::span<OvoObj> moved = edit.slots().subspan(size_t(index));
        std::rotate(moved.begin(), moved.begin() + 1, moved.end());
        edit.resize(edit.slots().size() - 1);
    });
}

void OvoArraySetLength(OvoObj array, int32_t length) {
    entry([&] {
        ContainerEdit edit(array, OvoArray);
        requireArgument(length >= 0);
        // Has no turns when the array grows.
        for (auto index = size_t(length); index < edit.slots().size(); ++index) edit.strand(index);
        edit.resize(size_t(length));
    });
}

void OvoArrayToFixedVec(OvoObj array, Fixed* out, int32_t count) {
    entry([&] {
        requireArgument(out != nullptr);
        // Elements of `out` beyond the array's length stay unwritten, and a negative count copies
        // nothing.
        const int32_t length = std::min(count, OvoArrayLength(array));
        for (int32_t index = 0; index < length; ++index) out[index] = OvoFixedValue(OvoArrayGet(array, index));
    });
}
