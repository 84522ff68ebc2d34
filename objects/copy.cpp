// Copying an object with all that it leads to. The walk keeps its own stack, since the way may be as long as the file.
#include <algorithm>

#include "objects/access.h"
#include "objects/store/container_edit.h"
#include "support/memory/hash_map.h"
#include "support/streams/stream.h"

namespace vern::objects {
namespace {

// Copies depth first in two steps: `visit` makes an empty copy and pushes a container on `open_`,
// and `fill` puts the children in once each has its own copy. A handle to a copy can thus be given
// out before its contents exist, which is what lets cycles end.
class TreeCopier {
public:
    TreeCopier(OvoDoc target, const OvoObjCopyProcs& procs, void* clientData)
        : target_(target), procs_(procs), clientData_(clientData) {}

    OvoObj copy(OvoObj root) {
        const OvoObj result = visit(root);
        while (!open_.empty()) {
            Container& container = open_.back();
            if (container.unvisited == 0) {
                // Filling comes before popping, as `container` refers to the element that
                // `pop_back` destroys.
                fill(container);
                open_.pop_back();
                continue;
            }
            // The children stay where they are when `open_` grows.
            Child& child = container.children[--container.unvisited];
            // `visit` may push to `open_` and leave `container` dangling, so only `child` is used
            // from here. A replaced child already holds what goes into the copy and is not copied
            // itself.
            if (!child.replaced) child.value = visit(child.value);
        }
        return result;
    }

private:
    struct Child {
        // 0 for array elements and for a stream's dictionary.
        KSAtom key;
        OvoObj value;  // The source's, until it is visited or replaced.
        bool replaced = false;
        bool reported = false;  // To the position procedure.
    };

    // One whose copy exists, and is filled when all its children have theirs.
    struct Container {
        OvoObj source;
        OvoObj copy;
        OvoObjType type;
        Vector<Child> children;
        // Counts down, so the children are visited from last to first.
        size_t unvisited;
    };

    // Answers the object's copy, which for a container may still be empty.
    OvoObj visit(OvoObj source) {
        if (isDirectScalar(source)) return source;
        // Only indirect objects are ever entered here, so a direct container is copied anew
        // wherever it is met.
        if (const auto known = copies_.find(identityOf(source)); known != copies_.end()) return known->second;

        const OvoObjType type = OvoObjGetType(source);
        Vector<Child> children = childrenOf(source, type);
        for (size_t index = 0; index < children.size(); ++index) consult(source, children[index], int32_t(index));

        // A dictionary takes two slots a pair and OvoNewDict refuses more than kMaxSlots, hence
        // the half.
        const OvoObj copy = emptyCopy(source, type, int32_t(std::min(children.size(), kMaxSlots / 2)));
        if (isIndirect(source)) {
            // Entered before any child is visited: if A holds B and B refers back to A, the visit
            // from B finds this copy instead of starting another.
            copies_[identityOf(source)] = copy;
            if (procs_.copied) callHost(procs_.copied, clientData_, source, copy);
        }
        // Scalars and empty containers are complete already and never reach `open_`.
        if (const size_t count = children.size(); count != 0) {
            open_.push_back({source, copy, type, std::move(children), count});
        }
        return copy;
    }

    static Vector<Child> childrenOf(OvoObj source, OvoObjType type) {
        Vector<Child> children;
        if (type == OvoStream) {
            // The dictionary is the stream's one child, so it is copied as a container of its own.
            children.push_back({0, OvoStreamDict(source)});
        } else if (type == OvoArray) {
            for (const OvoObj element : elements(source)) children.push_back({0, element});
        } else if (type == OvoDict) {
            for (const DictPair pair : pairs(source)) children.push_back({pair.key, pair.value});
        }
        return children;
    }

    // Asks the client about a child that is indirect; direct ones are always copied. Any answer
    // but the three tested below leaves the child to be copied too.
    void consult(OvoObj parent, Child& child, int32_t index) {
        if (!procs_.consult || !isIndirect(child.value)) return;
        OvoObj replacement = kNull;
        const int32_t answer =
            callHost(procs_.consult, clientData_, child.value, parent, child.key, index, &replacement);
        if (answer != OvoCopyAsNull && answer != OvoCopyReplace && answer != OvoCopyReplaceAndTell) return;

        if (answer == OvoCopyAsNull) replacement = kNull;
        // Later visits to the same object get this replacement as well. If it was copied earlier
        // by another way, `try_emplace` keeps that copy, and the replacement counts for this place
        // only.
        copies_.try_emplace(identityOf(child.value), replacement);
        child = {child.key, replacement, true, answer == OvoCopyReplaceAndTell};
    }

    OvoObj emptyCopy(OvoObj source, OvoObjType type, int32_t capacity) {
        const bool indirect = isIndirect(source);
        switch (type) {
        case OvoInteger: return OvoNewInteger(target_, indirect, OvoIntegerValue(source));
        case OvoFixed: return OvoNewFixed(target_, indirect, OvoFixedValue(source));
        case OvoBoolean: return OvoNewBoolean(target_, indirect, OvoBooleanValue(source));
        case OvoName: return OvoNewName(target_, indirect, OvoNameValue(source));
        case OvoString: {
            // The lock keeps the source's bytes in place while the new string is made from them.
            const LockedString string(source);
            return OvoNewString(target_, indirect, string.text().data(), uint32_t(string.text().size()));
        }
        case OvoDict: return OvoNewDict(target_, indirect, capacity);
        case OvoArray: return OvoNewArray(target_, indirect, capacity);
        // Made without data or dictionary; `fillStream` supplies both.
        case OvoStream: return OvoNewStream(target_, indirect, nullptr, 0, false, kNull, kNull, 0);
        default: return kNull;
        }
    }

    void fill(const Container& container) {
        if (container.type == OvoStream) return fillStream(container);

        const bool isArray = container.type == OvoArray;
        int32_t index = 0;
        for (const Child& child : container.children) {
            isArray ? OvoArrayPut(container.copy, index++, child.value)
                    : OvoDictPut(container.copy, child.key, child.value);
        }
        index = 0;
        // A second pass, so that the client is told of a position only when the whole container is
        // filled. For a dictionary the index stays 0 and the key tells the place.
        for (const Child& child : container.children) {
            if (child.reported && procs_.position) {
                callHost(procs_.position, clientData_, container.copy, container.source, child.key, index);
            }
            if (isArray) ++index;
        }
    }

    void fillStream(const Container& container) {
        // It was pushed above the stream on `open_`, and so has been filled by now.
        const OvoObj dict = container.children[0].value;
        const int32_t length = OvoStreamLength(container.source);
        // The client may have cut an indirect Length.
        if (!OvoDictKnown(dict, "Length"_atom)) OvoDictPut(dict, "Length"_atom, directInteger(length));

        // Fetched before OvoStreamSetData puts the copied dictionary in its place, and destroyed
        // only after that.
        const OvoObj placeholder = OvoStreamDict(container.copy);
        // The data is passed on still encoded, so the filters named in the copied dictionary go on
        // describing it.
        const OwnedStream data(OvoStreamOpenStm(container.source, OvoOpenUnfiltered));
        OvoStreamSetData(container.copy, data.get(), -1, false, dict, kNull, length);
        OvoObjDestroy(placeholder);
    }

    OvoDoc target_;
    OvoObjCopyProcs procs_;
    void* clientData_;
    Vector<Container> open_;
    HashMap<uint64_t, OvoObj> copies_;  // Of indirect objects, by their identity.
};

}  // namespace
}  // namespace vern::objects

OvoObj OvoObjCopyTree(OvoObj obj, OvoDoc destDoc, const OvoObjCopyProcs* procs, void* clientData) {
    return vern::entry([&] {
        vern::requireArgument(destDoc != nullptr);
        // Without procedures nothing is consulted, and everything reachable is copied.
        return vern::objects::TreeCopier(destDoc, procs ? *procs : OvoObjCopyProcs{}, clientData).copy(obj);
    });
}

OvoObj OvoObjCopyMe(OvoObj obj, OvoDoc destDoc) {
    // Each indirect child becomes null, so the copy leads to no other indirect object. A stream
    // whose Length was cut this way gets it back as a direct integer.
    const OvoObjCopyProcs cutReferences = {
        [](void*, OvoObj, OvoObj, KSAtom, int32_t, OvoObj*) -> int32_t { return OvoCopyAsNull; }, nullptr, nullptr};
    return OvoObjCopyTree(obj, destDoc, &cutReferences, nullptr);
}
