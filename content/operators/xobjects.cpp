/*
 * Runs the Do operator and inline images. The first Do of an element looks its name up in the
 * resources and stores the stream, subtype and any image in the element's record, which later runs
 * use again. Bounds are then measured, the element is announced, and the object is drawn: an image
 * directly, a form as a nested run of its own list. An inline image has its record filled already
 * and skips the lookup.
 */
#include "content/operators/xobjects.h"

#include "content/forms.h"
#include "content/images/image.h"
#include "content/machine.h"
#include "content/optional_content.h"
#include "content/rectangle_path.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace graphics;
using namespace objects;

// An image fills the unit square of user space, so its size and place come from the current matrix
// alone.
constexpr FixedRect kUnitSquare{0, kFixedOne, kFixedOne, 0};

Shared<PDImageRec> findImage(Machine& machine, KSAtom name, OvoObj stream) {
    DisplayList& list = machine.list();
    // Images are shared by name within one display list, so a name used twice is read once. A
    // failure is not stored, and the next use tries again.
    if (const auto known = list.images.find(name); known != list.images.end()) return known->second;
    Shared<PDImageRec> image = PDDoImageXObject(machine, stream, list);
    if (image) list.images.emplace(name, image);
    return image;
}

// False, after a report, if it is to be tried again on the next run.
bool resolve(Machine& machine, PDXObjectRec& xobject) {
    const OvoObj stream = machine.resources.find("XObject"_atom, xobject.name);
    if (isNull(stream)) {
        machine.report(ContentError::XObjectNotFound, KSAtomGetString(xobject.name));
        return false;
    }

    const KSAtom subtype = xobjectSubtype(stream);
    if (subtype == "Image"_atom) {
        xobject.image = findImage(machine, xobject.name, stream);
        if (!xobject.image) {
            // The page's log has the cause already.
            if (!machine.page) raise(ContentError::BadImage);
            return false;
        }
    } else if (subtype == "Form"_atom) {
        // The form is acquired here only to see that it can be used. Measuring and drawing each
        // acquire it again from the stream.
        if (!PDFormXObjectAcquire(machine, stream)) machine.syntaxError(ContentError::UnusableForm);
    } else if (subtype != "PS"_atom) {
        machine.report(ContentError::UnknownXObjectType, KSAtomGetString(subtype));
    }
    noteOptionalXObject(machine, stream);
    // The stream and subtype are set only after the early returns, so a failed lookup leaves the
    // record unresolved and PDOpDo comes back here next time.
    xobject.stream = stream;
    xobject.subtype = subtype;
    return xobject.isResolved();
}

// PDXObjectElemBBox and PDInlineImageElemBBox
void measure(Machine& machine, PDXObjectRec& xobject) {
    if (xobject.image) {
        xobject.bounds = machine.boundsOf(kUnitSquare);
    } else {
        const HeldForm form = xobject.subtype == "Form"_atom ? PDFormXObjectAcquire(machine, xobject.stream) : nullptr;
        // The form's matrix takes its box to the user space of the Do, and boundsOf goes on from
        // there. What is neither an image nor a usable form lies nowhere.
        xobject.bounds = form ? machine.boundsOf(transformRect(form->matrix, form->bbox)) : kNowhere;
    }
    if (machine.does(kRunDrawnArea)) machine.addToDrawnArea(xobject.bounds);
}

// A form shows nothing outside its box, as it does on paper. The box is in the form's own space.
void clipToBox(Machine& machine, const FixedRect& box) {
    const GFPort port = machine.port();
    setRectanglePath(port, box);
    GFClip(port);
    // The box must not stay behind as the port's path once it has served as the clip.
    GFNewPath(port);
}

void PDFormXObjectDraw(Machine& machine, OvoObj stream, RunFlags flags) {
    // The form is held until the nested run is over, because that run reads its list.
    const HeldForm form = PDFormXObjectAcquire(machine, stream);
    if (!form) return;
    NestedRun nested(machine, flags);
    // The matrix goes in before the clip, since the box would otherwise be placed in the space of
    // the caller.
    machine.concat(form->matrix);
    if (machine.draws()) clipToBox(machine, form->bbox);
    nested.run(form->list);
}

// Then there is no need to paint the background first.
bool coversUpdateArea(const Machine& machine, const PDXObjectRec& xobject) {
    const Rect16 box = xobject.bounds, area = machine.setup.updateRect;
    // An image mask lets the background show through, so it never counts as cover. The box must
    // pass the area on every side; one that only meets an edge is not enough.
    return !xobject.image->imageMask && box.left < area.left && box.yMin < area.yMin && box.right > area.right &&
           box.yMax > area.yMax;
}

void draw(Machine& machine, const PDXObjectRec& xobject) {
    // The bounds are listed before the clip test, so an object that is clipped away is listed too.
    if (machine.updateMode() == UpdateMode::OnlyXObjects) machine.updateRects.push_back(xobject.bounds);
    if (machine.isClippedAway(xobject.bounds)) return;

    if (xobject.image) {
        if (machine.backgroundPending && coversUpdateArea(machine, xobject)) machine.backgroundPending = false;
        machine.paintBackground();
        PDImageDraw(machine, xobject.image);
    } else if (xobject.subtype == "Form"_atom) {
        machine.paintBackground();
        PDFormXObjectDraw(machine, xobject.stream, kRunDraw);
    }
}

bool isWanted(Machine& machine) {
    if (machine.draws() && machine.updateMode() == UpdateMode::SkipXObjects) return false;
    // A limit of -1 means none. Objects inside a nested run pass without being counted, so a form
    // counts as one however much it holds.
    if (machine.setup.xobjectLimit == -1 || machine.isNested()) return true;
    return machine.xobjectsDrawn++ <= machine.setup.xobjectLimit;
}

}  // namespace

KSAtom xobjectSubtype(OvoObj stream) {
    const OvoObj subtype = isStream(stream) ? getEither(stream, "Subtype2"_atom, "Subtype"_atom) : kNull;
    // Anything but a stream with a name for its subtype gives the null atom, which resolve reports
    // as an unknown type.
    return isName(subtype) ? OvoNameValue(subtype) : KSAtomNull;
}

void PDOpDo(Machine& machine, Element element) {
    if (!isWanted(machine)) return;
    PDXObjectRec& xobject = element.xobject();
    const ScopedValue naming(machine.formName, xobject.name);
    const bool isNew = !xobject.isResolved();
    if (isNew && !resolve(machine, xobject)) return;
    // A new object is measured even if the run does not ask for bounds, because draw tests them.
    // Later runs can rely on the stored ones.
    if (isNew || machine.does(kRunBounds)) measure(machine, xobject);
    machine.announce(element);

    // The form's text is gone through in a run of its own, with only these flags, so it neither
    // draws nor measures. A run that also draws goes through the form a second time below.
    const RunFlags textFlags = machine.flags() & (kRunTextCallback | kRunType3Codes);
    if (textFlags != 0 && xobject.subtype == "Form"_atom && !machine.stopped)
        PDFormXObjectDraw(machine, xobject.stream, textFlags);
    if (machine.draws()) draw(machine, xobject);
}

void PDOpInlineImage(Machine& machine, Element element) {
    PDXObjectRec& xobject = element.xobject();
    if (machine.does(kRunBounds)) measure(machine, xobject);
    // An image outside the update area is dropped before the callback, which therefore does not
    // hear of it. PDOpDo announces its objects before any such test.
    if (machine.isOutsideUpdate(xobject.bounds)) return;

    // The answer to an inline image does not stop the run.
    if (machine.does(kRunElementCallback)) (*machine.setup.elementCallback)(machine, element);
    if (!machine.draws() || machine.isClippedAway(xobject.bounds)) return;
    machine.paintBackground();
    PDImageDraw(machine, xobject.image);
}

}  // namespace vern::content
