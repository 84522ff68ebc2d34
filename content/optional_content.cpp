#include "content/optional_content.h"

#include <algorithm>

#include "document/document.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace objects;

// Real documents have a few dozen layers; a longer list is only read as far as this.
constexpr int32_t kMaxListed = 1024;
constexpr int32_t kMaxMembers = 64;

// None of these names is predefined, and a name that no object uses is in no document.
KSAtom atom(std::string_view text) { return findAtom(text); }

OvoObj entryOf(OvoObj dict, std::string_view key) {
    const KSAtom name = atom(key);
    return name != KSAtomNull && (isDict(dict) || isStream(dict)) ? OvoDictGet(dict, name) : kNull;
}

bool isNamed(OvoObj obj, std::string_view name) { return isName(obj) && atomText(OvoNameValue(obj)) == name; }

bool lists(OvoObj array, OvoObj group) {
    if (!isArray(array)) return false;
    const int32_t count = std::min(OvoArrayLength(array), kMaxListed);
    for (int32_t index = 0; index < count; ++index) {
        if (identityOf(OvoArrayGet(array, index)) == identityOf(group)) return true;
    }
    return false;
}

// The configuration that a reader starts with.
OvoObj defaultConfiguration(PDDoc doc) { return entryOf(entryOf(doc->catalog, "OCProperties"), "D"); }

bool isGroupHidden(OvoObj configuration, OvoObj group) {
    if (lists(entryOf(configuration, "OFF"), group)) return true;
    return isNamed(entryOf(configuration, "BaseState"), "OFF") && !lists(entryOf(configuration, "ON"), group);
}

enum class Policy { AnyOn, AllOn, AnyOff, AllOff };

Policy policyOf(OvoObj membership) {
    const OvoObj policy = entryOf(membership, "P");
    if (isNamed(policy, "AllOn")) return Policy::AllOn;
    if (isNamed(policy, "AnyOff")) return Policy::AnyOff;
    return isNamed(policy, "AllOff") ? Policy::AllOff : Policy::AnyOn;
}

// A membership dictionary without groups hides nothing.
bool isMembershipHidden(OvoObj configuration, OvoObj membership) {
    const OvoObj groups = entryOf(membership, "OCGs");
    int32_t hidden = 0, count = 0;
    if (isDict(groups)) {
        count = 1;
        hidden = int32_t(isGroupHidden(configuration, groups));
    } else if (isArray(groups)) {
        count = std::min(OvoArrayLength(groups), kMaxMembers);
        for (int32_t index = 0; index < count; ++index)
            hidden += int32_t(isGroupHidden(configuration, OvoArrayGet(groups, index)));
    }
    if (count == 0) return false;
    switch (policyOf(membership)) {
    case Policy::AnyOn: return hidden == count;
    case Policy::AllOn: return hidden > 0;
    case Policy::AnyOff: return hidden == 0;
    case Policy::AllOff: return hidden < count;
    }
    return false;
}

}  // namespace

bool isHiddenByDefault(PDDoc doc, OvoObj content) {
    const OvoObj configuration = defaultConfiguration(doc);
    if (!isDict(configuration) || !isDict(content)) return false;
    if (isNamed(OvoDictGet(content, "Type"_atom), "OCMD")) return isMembershipHidden(configuration, content);
    return isGroupHidden(configuration, content);
}

void noteOptionalContent(Machine& machine, OvoObj content) {
    if (!machine.page || machine.doc->errors.hasSeen(document::ErrorClass::HiddenContent)) return;
    try {
        if (isHiddenByDefault(machine.doc, content)) machine.tell(ContentError::HiddenContentDrawn);
    } catch (const Error& error) {
        // A damaged configuration is as good as none: the content is drawn either way.
        if (document::isTransient(error)) throw;
    }
}

void noteOptionalXObject(Machine& machine, OvoObj stream) {
    if (machine.page) noteOptionalContent(machine, entryOf(stream, "OC"));
}

// The properties of marked content in a form are looked for in the form's own resources, where its writer put them,
// and then in the page's, where everything else of a form is looked up.
void noteMarkedContent(Machine& machine, KSAtom tag, KSAtom properties) {
    if (atomText(tag) != "OC" || !machine.page) return;
    const KSAtom category = atom("Properties");
    const OvoObj own =
        entryOf(entryOf(entryOf(machine.formBeingRead, "Resources"), "Properties"), atomText(properties));
    noteOptionalContent(machine, isDict(own) ? own : machine.resources.find(category, properties));
}

}  // namespace vern::content
