// Runs a page, a form or a glyph and hands each element to a monitor.
#include "content/enumeration/handles.h"
#include "content/page_content.h"
#include "document/page.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::content;
using namespace vern::objects;

namespace {

// Null when the XObject has no Name entry, or one that is not a name; the monitor is then called
// with that null.
const char* ownName(OvoObj xobject) {
    const OvoObj name = isStream(xobject) ? OvoDictGet(xobject, "Name"_atom) : kNull;
    return isName(name) ? OvoNameString(name) : nullptr;
}

class PDGraphicEnumDispatch {
public:
    PDGraphicEnumDispatch(const PDGraphicEnumMonitor* monitor, void* clientData)
        : monitor_(monitor), clientData_(clientData) {
        requireArgument(monitor != nullptr);
    }

    // Answers whether to go on. An empty slot counts as consent, so a monitor may fill in just the
    // slots that it cares about.
    bool operator()(Machine& machine, Element element) const {
        const auto offer = [&](Tag tag, auto slot) {
            PDGraphicRec graphic{tag, machine, element};
            return callSlot(slot, &graphic, clientData_);
        };
        switch (element.op()) {
        case Op::Path: return offer(Tag::Path, monitor_->path);
        case Op::InlineImage: return offer(Tag::InlineImage, monitor_->inlineImage);
        case Op::XObject: return offerXObject(element.xobject());
        case Op::Save: return callSlot(monitor_->save, clientData_);
        case Op::Restore: return callSlot(monitor_->restore, clientData_);
        case Op::GlyphWidth: return callSlot(monitor_->glyphWidth, element.number(0), element.number(1), clientData_);
        case Op::GlyphWidthAndBox: return callSlot(monitor_->glyphCacheDevice, element.numbers().data(), clientData_);
        // Operators that show no text pass without a call: the left side is already true, so offer
        // does not run.
        default: return !showsText(element.op()) || offer(Tag::Text, monitor_->text);
        }
    }

private:
    bool offerXObject(const PDXObjectRec& xobject) const {
        const FixedRect box = toFixedRect(xobject.bounds);
        return !monitor_->xobject || callHost(monitor_->xobject, ownName(xobject.stream), &box, clientData_);
    }

    const PDGraphicEnumMonitor* monitor_;
    void* clientData_;
};

void PDDrawObjForEnum(OvoObj stream, OvoObj resources, ElementCallback visit) {
    // Without a port, runFlags leaves out kRunDraw, so the elements are walked and measured but
    // not drawn.
    runObject(stream, resources, {.elementCallback = visit});
}

OvoObj inheritedResources(OvoObj dict) { return document::PageObjGetInheritedAttr(dict, "Resources"_atom); }

}  // namespace

void PDPageEnumContents(PDPage page, const PDGraphicEnumMonitor* monitor, void* clientData) {
    // The dispatcher is built inside entry, so the error for a null monitor is raised there and
    // not directly in the host's call.
    entry([&] { PDPageEnumElements(page, PDGraphicEnumDispatch(monitor, clientData)); });
}

void PDFormEnumPaintProc(PDForm form, const PDGraphicEnumMonitor* monitor, void* clientData) {
    entry([&] {
        // A form's own Resources win; without them, those of the page stand in, inherited ones
        // included. The tag is checked here, before the next statement reads form directly.
        const std::optional<OvoObj> own = lookUp(tagged(form, Tag::XObject).stream, "Resources"_atom);
        PDDrawObjForEnum(form->stream, own ? *own : inheritedResources(form->page->dict),
                         PDGraphicEnumDispatch(monitor, clientData));
    });
}

void PDCharProcEnum(PDCharProc charProc, const PDGraphicEnumMonitor* monitor, void* clientData) {
    entry([&] {
        // A glyph's names are looked up in the resources of the dictionary that held its font,
        // which the record carries along.
        const PDCharProcRec& glyph = tagged(charProc, Tag::CharProc);
        PDDrawObjForEnum(glyph.stream, inheritedResources(glyph.resourceOwner),
                         PDGraphicEnumDispatch(monitor, clientData));
    });
}
