// Annotations in general, notes and links. The text that they highlight is in text_ranges.cpp.
#include <algorithm>

#include <vern/support/notifications.h>

#include "document/navigation/edits.h"
#include "document/navigation/handles.h"
#include "document/page.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

constexpr HandleKind kAnnotation{isDictWith<"Rect"_atom>, DocError::BadAnnotation};
constexpr ChangeProtocol kChange{PDAnnotWillChangeBROADCAST, PDAnnotDidChangeBROADCAST};

constexpr std::string_view kHighlightKey = "Highlight";
constexpr std::string_view kMouseUp = "MU";

constexpr int32_t kColorComponents = 3;
constexpr Fixed kColorTolerance = kFixedOne / 256;
constexpr PDColorValue kBlack{kPDDeviceRGB, {}};
constexpr PDColorValue kNoteYellow{kPDDeviceRGB, {kFixedOne, kFixedOne, kFixedOne * 6 / 10}};

// Most accessors ask only this much, and so also serve an annotation that lacks its Rect.
OvoObj asDict(PDAnnot annot) {
    require(isDict(annot), DocError::BadAnnotation);
    return annot;
}

OvoObj annotsOf(PDPage page) { return follow(checked(page).dict, "Annots"_atom); }

PDColorValue defaultColorOf(PDAnnot annot) { return PDAnnotGetSubtype(annot) == "Text"_atom ? kNoteYellow : kBlack; }

PDColorValue readColor(OvoObj array) {
    PDColorValue color = kBlack;
    for (int32_t i = 0; i < kColorComponents; ++i) color.value[i] = OvoFixedValue(OvoArrayGet(array, i));
    return color;
}

void writeColor(OvoObj array, const PDColorValue& color) {
    for (int32_t i = 0; i < kColorComponents; ++i) OvoArrayPut(array, i, directFixed(color.value[i]));
}

// The right to edit is asked for only once the arguments have passed and something is to change, so that a call
// that would change nothing never fails for want of it.
void change(PDAnnot annot, KSAtom key, FunctionRef<void()> apply) {
    requireEditable(annot);
    kChange.run(annot, key, apply);
}

// The default is stored as no entry at all.
void setColor(PDAnnot annot, const PDColorValue color) {
    const auto matches = [&](const PDColorValue& other) {
        return PDColorValueEqualWithin(&color, &other, kColorTolerance) != 0;
    };
    const std::optional<OvoObj> stored = lookUp(annot, "C"_atom);
    if (matches(defaultColorOf(annot))) {
        if (stored) change(annot, "C"_atom, [&] { OvoDictRemove(annot, "C"_atom); });
    } else if (!stored) {
        change(annot, "C"_atom, [&] {
            putNewArray(annot, "C"_atom, kColorComponents, [&](OvoObj array) { writeColor(array, color); });
        });
    } else if (!matches(readColor(*stored))) {
        change(annot, "C"_atom, [&] { writeColor(*stored, color); });
    }
}

void readBorder(OvoObj array, PDLinkAnnotBorder& border) {
    int32_t index = 0;
    for (int32_t* field : {&border.horizontalRadius, &border.verticalRadius, &border.width}) {
        *field = OvoIntegerValue(OvoArrayGet(array, index++));
    }
    if (index >= OvoArrayLength(array)) return;
    const OvoObj dashes = OvoArrayGet(array, index);
    border.dashCount = std::min<int32_t>(OvoArrayLength(dashes), kPDLinkMaxDashes);
    OvoArrayToFixedVec(dashes, border.dashes, border.dashCount);
}

}  // namespace

int32_t PDPageGetNumAnnots(PDPage page) {
    return entry([&] { return lengthIfArray(annotsOf(page)); });
}

PDAnnot PDPageGetAnnot(PDPage page, int32_t index) {
    return entry([&] { return OvoArrayGet(annotsOf(page), index); });
}

int32_t PDPageGetAnnotIndex(PDPage page, PDAnnot annot) {
    return entry([&] { return OvoArrayFind(annotsOf(page), annot); });
}

KSBool PDAnnotIsValid(PDAnnot annot) { return kAnnotation.isValid(annot); }

OvoObj PDAnnotGetOvoObj(PDAnnot annot) { return kAnnotation.validOrNull(annot); }

PDAnnot PDAnnotFromOvoObj(OvoObj obj) {
    return entry([&] { return kAnnotation.checked(obj); });
}

KSBool PDAnnotEqual(PDAnnot annot, PDAnnot other) {
    return entry([&] { return OvoObjEqual(asDict(annot), other); });
}

KSAtom PDAnnotGetSubtype(PDAnnot annot) {
    return entry([&] { return nameOr(OvoDictGet(asDict(annot), "Subtype"_atom), KSAtomNull); });
}

void PDAnnotGetRect(PDAnnot annot, FixedRect* rect) {
    entry([&] { OvoDictGetRect(asDict(annot), "Rect"_atom, rect); });
}

KSBool PDAnnotGetColor(PDAnnot annot, PDColorValue* color) {
    return entry([&] {
        const std::optional<OvoObj> stored = lookUp(asDict(annot), "C"_atom);
        requireArgument(color);
        *color = stored ? readColor(*stored) : defaultColorOf(annot);
        return stored.has_value();
    });
}

int32_t PDAnnotGetTitle(PDAnnot annot, char* buffer, uint32_t size) {
    return entry([&] {
        const OvoObj title = OvoDictGet(asDict(annot), "T"_atom);
        return isString(title) ? copyStringTo(title, buffer, size) : copyToBuffer("", buffer, saturate<int32_t>(size));
    });
}

KSBool PDAnnotGetDate(PDAnnot annot, PDTimeRec* time) {
    return entry([&] {
        requireArgument(time);
        const std::optional<OvoObj> date = lookUp(asDict(annot), "M"_atom);
        if (!date) return false;
        require(isString(*date), DocError::BadAnnotation);
        return PDStringToTimeRec(LockedString(*date).text().data(), time) != 0;
    });
}

int32_t PDAnnotGetFlags(PDAnnot annot) {
    return entry([&] { return getInteger(asDict(annot), "F"_atom, 0); });
}

KSAtom PDAnnotGetHandlerType(PDAnnot annot) {
    return orElse("Rect"_atom, [&] { return OvoNameValue(OvoDictGet(asDict(annot), "H"_atom)); });
}

KSAtom PDAnnotGetHighlightType(PDAnnot annot) {
    return entry([&] { return nameOr(OvoDictGet(kAnnotation.validOrNull(annot), intern(kHighlightKey)), "I"_atom); });
}

void PDAnnotSetRect(PDAnnot annot, const FixedRect* rect) {
    entry([&] {
        asDict(annot);
        requireArgument(rect);
        change(annot, "Rect"_atom, [&] { OvoDictPutRect(objectsOf(annot), annot, "Rect"_atom, rect); });
    });
}

void PDAnnotSetColor(PDAnnot annot, const PDColorValue* color) {
    entry([&] {
        asDict(annot);
        requireArgument(color);
        require(color->space == kPDDeviceRGB, DocError::BadAnnotationColor);
        setColor(annot, *color);
    });
}

void PDAnnotSetHighlightType(PDAnnot annot, KSAtom type) {
    entry([&] {
        requireEditable(kAnnotation.validOrNull(annot));
        replaceEntry(annot, intern(kHighlightKey), directName(type));
    });
}

void PDAnnotNotifyWillChange(PDAnnot annot, KSAtom key) { kChange.willChange(annot, key); }

void PDAnnotNotifyDidChange(PDAnnot annot, KSAtom key, KSErrorCode error) { kChange.didChange(annot, key, error); }

int32_t PDTextAnnotGetContents(PDAnnot annot, char* buffer, uint32_t size) {
    return entry([&] {
        const std::optional<OvoObj> text = lookUp(asDict(annot), "Contents"_atom);
        return text ? copyStringTo(*text, buffer, size) : copyToBuffer("", buffer, saturate<int32_t>(size));
    });
}

KSBool PDTextAnnotIsOpen(PDAnnot annot) {
    return entry([&] { return getBoolean(asDict(annot), "Open"_atom, false); });
}

void PDTextAnnotSetOpen(PDAnnot annot, KSBool open) {
    entry([&] {
        const bool wanted = open != 0;
        // A note that does not say is always told.
        if (getBoolean(asDict(annot), "Open"_atom, !wanted) == wanted) return;
        const DirtyMark mark(annot);
        kChange.run(annot, "Open"_atom, [&] { OvoDictPut(annot, "Open"_atom, directBoolean(wanted)); });
        mark.restore();
    });
}

void PDLinkAnnotGetBorder(PDAnnot annot, PDLinkAnnotBorder* border) {
    entry([&] {
        const std::optional<OvoObj> stored = lookUp(asDict(annot), "Border"_atom);
        requireArgument(border);
        *border = {.width = 1};
        if (stored) readBorder(*stored, *border);
    });
}

PDAction PDLinkAnnotGetAction(PDAnnot annot) {
    return entry([&] { return OvoDictGetAction(asDict(annot)); });
}

OvoObj PDLinkAnnotGetMouseAction(PDAnnot annot, KSAtom event) {
    return entry(
        [&] { return event == intern(kMouseUp) ? getEither(annot, "Dest"_atom, "A"_atom) : OvoDictGet(annot, event); });
}

KSBool PDLinkAnnotHasMouseAction(PDAnnot annot, KSAtom event) {
    return entry([&] { return !isNull(PDLinkAnnotGetMouseAction(annot, event)); });
}
