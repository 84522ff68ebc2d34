// What a monitor can ask about any XObject, and about a form.
#include "content/enumeration/handles.h"
#include "content/forms.h"
#include "objects/access.h"
#include "support/streams/stream.h"

using namespace vern;
using namespace vern::content;
using namespace vern::objects;

namespace {

// The most bytes that a host gets in one call.
constexpr size_t kPieceSize = 1024;

// The functions below reach the stream through this, so a handle with another tag is refused
// before its stream is read.
OvoObj streamOf(PDXObject xobject) { return tagged(xobject, Tag::XObject).stream; }

}  // namespace

KSAtom PDXObjectGetSubtype(PDXObject xobject) {
    return entry([&] { return OvoNameValue(OvoDictGet(streamOf(xobject), "Subtype"_atom)); });
}

OvoObj PDXObjectGetOvoObj(PDXObject xobject) {
    return entry([&] { return streamOf(xobject); });
}

int32_t PDXObjectGetDataLength(PDXObject xobject) {
    return entry([&] { return OvoStreamLength(streamOf(xobject)); });
}

void PDXObjectGetData(PDXObject xobject, PDXObjectDataProc proc, void* clientData) {
    entry([&] {
        const OwnedStream data(OvoStreamOpenStm(streamOf(xobject), OvoOpenFiltered));
        // One buffer serves all the pieces, so the host must copy what it wants to keep. A stream
        // without data leads to no call at all.
        uint8_t piece[kPieceSize];
        while (const size_t count = data->read(piece, sizeof piece)) callSlot(proc, piece, int32_t(count), clientData);
    });
}

void PDXObjectEnumFilters(PDXObject xobject, PDXObjectFilterProc proc, void* clientData) {
    entry([&] {
        const OvoObj filters = OvoDictGet(streamOf(xobject), "Filter"_atom);
        // The record can be read directly here, as streamOf has checked its tag on the line above.
        const OvoObj parms = OvoDictGet(xobject->stream, "DecodeParms"_atom);
        if (isName(filters)) callSlot(proc, OvoNameString(filters), parms, clientData);
        if (!isArray(filters)) return;

        int32_t index = 0;
        for (const OvoObj filter : elements(filters)) {
            // Parameters belong to filters by position: with two filters and the parameters [null,
            // dict], the first gets null and the second the dictionary. Without DecodeParms, each
            // filter gets null.
            const OvoObj own = isNull(parms) ? kNull : OvoArrayGet(parms, index++);
            if (!callSlot(proc, OvoNameString(filter), own, clientData)) return;
        }
    });
}

// ---- Forms

int32_t PDFormGetFormType(PDForm form) {
    return entry([&] { return formType(streamOf(form)); });
}

void PDFormGetBBox(PDForm form, FixedRect* box) {
    // The right side is evaluated first, so if the box cannot be read, the caller's rectangle
    // stays as it was.
    entry([&] { required(box) = formBox(streamOf(form)); });
}

void PDFormGetMatrix(PDForm form, FixedMatrix* matrix) {
    entry([&] { required(matrix) = formMatrix(streamOf(form)); });
}

OvoObj PDFormGetXUIDOvoObj(PDForm form) {
    return entry([&] { return OvoDictGet(streamOf(form), "XUID"_atom); });
}
