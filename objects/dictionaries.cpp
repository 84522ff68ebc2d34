/*
 * Creates, searches and edits PDF dictionaries, whose pairs lie in one body as alternating slots,
 * the key before its value. One linear search serves reading, storing, removing and unhooking, and
 * the typed getters and the rectangle functions build on those. The functions that change a
 * dictionary first resolve it with `dictOf`, then open a ContainerEdit and search, so that all
 * steps concern the same body.
 */
#include "objects/access.h"
#include "objects/document.h"
#include "objects/resolve.h"
#include "objects/store/container_edit.h"
#include "support/geometry/fixed.h"
#include "support/scope.h"

namespace vern::objects {
namespace {

constexpr size_t kDefaultPairs = 2;

struct Found {
    // Values have odd slots, which leaves 0 free to mean absent.
    size_t slot = 0;  // That of the value; 0 when the key is absent.
    OvoObj value = kNull;
};

Found OvoDictFindKey(OvoObj dict, KSAtom key) {
    std::span<OvoObj> slots = bodyOf(dict, OvoDict).slots();
    for (size_t slot = 0; slot < slots.size(); slot += 2) {
        // A direct name carries its atom in `body`, so the usual key is compared without a call.
        uint32_t name = slots[slot].body;
        if (slots[slot].tag != OvoName) [[unlikely]] {
            // A file may give a key by reference, and reading that may move the dictionary.
            name = OvoNameValue(slots[slot]);
            slots = bodyOf(dict, OvoDict).slots();
        }
        // The bound is tested again because `slots` may just have been replaced. With duplicate
        // keys the first one wins.
        if (name == key && slot < slots.size()) return {slot + 1, slots[slot + 1]};
    }
    return {};
}

// Stores an object that was made for the purpose, and destroys it if that fails.
void putNew(OvoObj dict, KSAtom key, OvoObj value) {
    ScopeExit discard([&] { OvoObjDestroy(value); });
    OvoDictPut(dict, key, value);
    // From here the dictionary holds the value, so it must no longer be destroyed.
    discard.dismiss();
}

template <class T>
T getOr(OvoObj dict, KSAtom key, T absent, auto valueOf) {
    const std::optional<OvoObj> value = lookUp(dict, key);
    // `T` comes from `absent`, so the cast makes a bool of what OvoBooleanValue answers.
    return value ? T(valueOf(*value)) : absent;
}

}  // namespace

int32_t getInteger(OvoObj dict, KSAtom key, int32_t absent) { return getOr(dict, key, absent, OvoIntegerValue); }
Fixed getFixed(OvoObj dict, KSAtom key, Fixed absent) { return getOr(dict, key, absent, OvoFixedValue); }
bool getBoolean(OvoObj dict, KSAtom key, bool absent) { return getOr(dict, key, absent, OvoBooleanValue); }
KSAtom getName(OvoObj dict, KSAtom key, KSAtom absent) { return getOr(dict, key, absent, OvoNameValue); }

int32_t pairCount(OvoObj dict) { return bodyOf(dictOf(dict), OvoDict).count / 2; }

DictPair pairAt(OvoObj dict, int32_t index) {
    const std::span<OvoObj> slots = bodyOf(dictOf(dict), OvoDict).slots();
    // An index out of range raises here, while OvoArrayGet answers null for one.
    requireArgument(size_t(index) < slots.size() / 2);
    // Key and value are both taken out before OvoNameValue, which may have to read a key given by
    // reference and so move the slots.
    const OvoObj key = slots[2 * size_t(index)];
    const OvoObj value = slots[2 * size_t(index) + 1];
    return {OvoNameValue(key), value};
}

}  // namespace vern::objects

using namespace vern;
using namespace vern::objects;

OvoObj OvoNewDict(OvoDoc doc, KSBool indirect, int32_t capacity) {
    return entry([&] {
        // The capacity counts pairs, so 10 asks for 20 slots; zero or less gives room for two
        // pairs.
        const size_t slots = 2 * (capacity > 0 ? size_t(capacity) : kDefaultPairs);
        require(slots <= kMaxSlots, ObjectError::ContainerFull);
        return required(doc).store().create(Body::newContainer(OvoDict, {}, slots), indirect != 0);
    });
}

OvoObj OvoDictGet(OvoObj dict, KSAtom key) {
    // An absent key and a null value give the same answer.
    return entry([&] { return OvoDictFindKey(dictOf(dict), key).value; });
}

KSBool OvoDictKnown(OvoObj dict, KSAtom key) { return !isNull(OvoDictGet(dict, key)); }

void OvoDictPut(OvoObj dict, KSAtom key, OvoObj value) {
    entry([&] {
        dict = dictOf(dict);
        ContainerEdit edit(dict, OvoDict);
        const size_t end = edit.slots().size();
        const size_t found = OvoDictFindKey(dict, key).slot;
        // A new pair goes at the end: with 4 slots in use the key takes slot 4 and the value slot
        // 5.
        const size_t slot = found != 0 ? found : end + 1;
        // Precedes the resize, so that a refused value leaves no half-made pair behind.
        edit.admit(value, slot);
        if (found == 0) {
            edit.resize(end + 2);
            edit.put(end, directName(key));
        }
        edit.put(slot, value);
    });
}

void OvoDictRemove(OvoObj dict, KSAtom key) {
    entry([&] {
        dict = dictOf(dict);
        ContainerEdit edit(dict, OvoDict);
        const size_t slot = OvoDictFindKey(dict, key).slot;
        if (slot == 0) return;
        edit.put(slot, kNull);
        const std::span<OvoObj> slots = edit.slots();
        // The last pair fills the gap, so order is not kept: removing A from A B C leaves C B. A
        // walk by index that removes the current pair must look at the same index again.
        slots[slot - 1] = slots[slots.size() - 2];
        slots[slot] = slots.back();
        edit.resize(slots.size() - 2);
    });
}

void OvoDictUnhook(OvoObj dict, KSAtom key) {
    entry([&] {
        dict = dictOf(dict);
        ContainerEdit edit(dict, OvoDict);
        // The key stays with a null value, so the other pairs keep their indices and pairCount
        // does not change, though OvoDictGet now answers null.
        if (const size_t slot = OvoDictFindKey(dict, key).slot; slot != 0) edit.put(slot, kNull);
    });
}

char* OvoDictGetInfoEntry(OvoObj dict, const char* key, uint32_t* length) {
    return entry([&] {
        requireArgument(key != nullptr);
        // Set first, so that an answer of nullptr comes with a length of 0.
        if (length) *length = 0;
        const OvoObj value = isDict(dict) ? OvoDictGet(dict, intern(key)) : kNull;
        return isString(value) ? OvoStringValue(value, length) : nullptr;
    });
}

void OvoDictSetInfoEntry(OvoObj dict, const char* key, const char* bytes, uint32_t length) {
    entry([&] {
        requireArgument(key != nullptr);
        const KSAtom atom = intern(key);
        OvoDoc doc = OvoObjGetDoc(dict);
        require(doc != nullptr, ObjectError::ExpectedDict);
        putNew(dict, atom, OvoNewString(doc, false, bytes, length));
    });
}

void OvoDictGetRect(OvoObj dict, KSAtom key, FixedRect* rect) {
    entry([&] {
        // An absent or null entry leaves the rectangle all zeros.
        required(rect) = {};
        const std::optional<OvoObj> array = lookUp(dict, key);
        if (!array) return;
        int32_t index = 0;
        for (Fixed* side : {&rect->left, &rect->bottom, &rect->right, &rect->top}) {
            *side = OvoFixedValue(OvoArrayGet(*array, index++));
        }
    });
}

void OvoDictPutRect(OvoDoc doc, OvoObj dict, KSAtom key, const FixedRect* rect) {
    entry([&] {
        // Sides are stored as whole numbers: 10.6 becomes 11, and 32767.75 rounds to 32768, which
        // is brought back to 32767.
        const auto rounded = [](Fixed side) { return directInteger(saturate<int16_t>(fixedRound(side))); };
        const FixedRect& box = required(rect);
        const OvoObj sides[] = {rounded(box.left), rounded(box.bottom), rounded(box.right), rounded(box.top)};
        putNew(dict, key, required(doc).store().create(Body::newContainer(OvoArray, sides, std::size(sides)), false));
    });
}
