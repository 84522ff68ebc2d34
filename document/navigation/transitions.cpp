// Page transitions, and the two other entries of a page that a presentation reads.
#include "document/navigation/edits.h"
#include "document/navigation/handles.h"
#include "document/page.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

// The S entry is what makes a dictionary a transition, so PDTransNew has to write it before its
// final check.
constexpr HandleKind kTransition{isDictWith<"S"_atom>, DocError::BadTransition};

// These have no predefined atoms.
constexpr std::string_view kTransitionKey = "Trans", kHiddenKey = "Hid";
constexpr std::string_view kDurationKey = "Dur", kDirectionKey = "Di", kDimensionKey = "Dm";

// One and a half in fixed point. It stands for an absent entry: PDTransNew leaves it out, and
// PDTransGetDuration gives it back.
constexpr Fixed kDefaultDuration = kFixedOne * 3 / 2;
// Serves both ways: passed to PDTransNew it means that an entry is not wanted, and from the
// getters that there is none or that it cannot be read.
constexpr KSAtom kUnknown = "Unknown"_atom;

// The check is inside orElse, so an invalid transition gives the fallback too and does not raise.
// The same holds for numberIn.
KSAtom nameIn(PDTrans trans, std::string_view key) {
    return orElse(kUnknown, [&] { return getName(kTransition.checked(trans), intern(key), kUnknown); });
}

Fixed numberIn(PDTrans trans, std::string_view key, Fixed absent) {
    return orElse(absent, [&] { return getFixed(kTransition.checked(trans), intern(key), absent); });
}

// Null also if it cannot be read.
OvoObj pageEntry(PDPage page, std::string_view key) {
    return orElse(kNull, [&] { return lookUp(checked(page).dict, intern(key)).value_or(kNull); });
}

// Like every other change to a page, these need the right to edit, also when they would change nothing.
void setPageEntry(PDPage page, std::string_view key, OvoObj value, bool unchanged) {
    entry([&] {
        checked(page).doc.requirePermission(kPDPermEdit);
        if (!unchanged) replaceEntry(page->dict, intern(key), value);
    });
}

}  // namespace

PDTrans PDTransNew(PDDoc doc, KSAtom subtype, Fixed duration, Fixed direction, KSAtom dimension, KSAtom motion) {
    return entry([&] {
        // Five is the most that is written below: the subtype, duration, direction, dimension and
        // motion.
        const PDTrans trans = OvoNewDict(checked(doc).objects(), true, 5);
        OvoDictPut(trans, "S"_atom, directName(subtype));
        // A duration of 0 is left out just like the default, so a transition made with 0 reads
        // back as one and a half.
        if (duration != 0 && duration != kDefaultDuration)
            OvoDictPut(trans, intern(kDurationKey), directFixed(duration));
        if (direction != 0) OvoDictPut(trans, intern(kDirectionKey), directFixed(direction));
        if (dimension != kUnknown) OvoDictPut(trans, intern(kDimensionKey), directName(dimension));
        if (motion != kUnknown) OvoDictPut(trans, "M"_atom, directName(motion));
        return kTransition.checked(trans);
    });
}

PDTrans PDTransNull() { return kNull; }

KSBool PDTransIsValid(PDTrans trans) { return kTransition.isValid(trans); }

OvoObj PDTransGetOvoObj(PDTrans trans) { return kTransition.validOrNull(trans); }

PDTrans PDTransFromOvoObj(OvoObj obj) {
    return entry([&] { return kTransition.checked(obj); });
}

// Two nulls are equal, but an object that is no transition is not equal even to itself.
// PDPageSetTransition relies on the first: null for a page without a transition is no change.
KSBool PDTransEqual(PDTrans trans, PDTrans other) {
    return orElse(false, [&] { return OvoObjEqual(trans, other) && (isNull(trans) || kTransition.isValid(trans)); });
}

KSAtom PDTransGetSubtype(PDTrans trans) { return nameIn(trans, "S"); }
KSAtom PDTransGetDimension(PDTrans trans) { return nameIn(trans, kDimensionKey); }
KSAtom PDTransGetMotion(PDTrans trans) { return nameIn(trans, "M"); }
Fixed PDTransGetDuration(PDTrans trans) { return numberIn(trans, kDurationKey, kDefaultDuration); }
Fixed PDTransGetDirection(PDTrans trans) { return numberIn(trans, kDirectionKey, 0); }

// Asks only whether there is an entry. One that is not a valid transition answers true here, while
// PDPageGetTransition gives null for it.
KSBool PDPageHasTransition(PDPage page) { return !isNull(pageEntry(page, kTransitionKey)); }

PDTrans PDPageGetTransition(PDPage page) { return kTransition.validOrNull(pageEntry(page, kTransitionKey)); }

Fixed PDPageGetDuration(PDPage page) {
    return orElse<Fixed>(0, [&] { return getFixed(checked(page).dict, intern(kDurationKey), 0); });
}

KSBool PDPageGetHidden(PDPage page) {
    return orElse(false, [&] { return getBoolean(checked(page).dict, intern(kHiddenKey), false); });
}

void PDPageSetTransition(PDPage page, PDTrans trans) {
    // An invalid transition is passed on as null. The comparison takes it as given, finds it equal
    // to nothing, and so counts it as a change.
    setPageEntry(page, kTransitionKey, kTransition.validOrNull(trans), PDTransEqual(trans, PDPageGetTransition(page)));
}

void PDPageSetDuration(PDPage page, Fixed duration) {
    // Zero is what PDPageGetDuration answers for a page without the entry, so it is passed as
    // null, not as a number. Setting 0 on such a page is therefore no change.
    setPageEntry(page, kDurationKey, duration != 0 ? directFixed(duration) : kNull,
                 duration == PDPageGetDuration(page));
}

// Only true is ever written. False is passed as null, since a missing entry already reads as not
// hidden.
void PDPageSetHidden(PDPage page, KSBool hidden) {
    // Compared as given: a true other than 1 counts as a change, and writes the entry again.
    setPageEntry(page, kHiddenKey, hidden ? directBoolean(true) : kNull, hidden == PDPageGetHidden(page));
}
