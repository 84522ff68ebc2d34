// The resources of a page or a form, and the glyphs of a Type 3 font.
#include <algorithm>

#include "content/enumeration/handles.h"
#include "content/page_content.h"
#include "document/page.h"
#include "fonts/font_table.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::content;
using namespace vern::objects;

namespace {

// walk takes the categories in this order, so a host hears of fonts first and of colour spaces
// last. The switch in offer names the first three and leaves ColorSpace to its default, so a
// category added here needs a case of its own there.
constexpr KSAtom kCategories[] = {"Font"_atom, "XObject"_atom, "ProcSet"_atom, "ColorSpace"_atom};

// Passes resources to the callbacks of one monitor. It keeps the bare pointers it is given, so the
// page and the monitor must outlive it.
class PDResourceEnumDispatch {
public:
    PDResourceEnumDispatch(PDPage page, const PDResourceEnumMonitor* monitor, void* clientData)
        : page_(page), monitor_(monitor), clientData_(clientData) {
        // A null monitor is refused here, since offer reads its members without another check.
        requireArgument(monitor != nullptr);
    }

    // False if the monitor stopped it.
    bool walk(OvoObj resources) const {
        // all_of stops at the first category that answers false, so the categories after it are
        // not visited.
        return std::ranges::all_of(kCategories, [&](KSAtom category) {
            return document::forEachResource(resources, category,
                                             [&](KSAtom name, OvoObj value) { return offer(category, name, value); });
        });
    }

private:
    // True means go on. An element without a key that is no name either is passed over, and does
    // not end the walk.
    bool offer(KSAtom category, KSAtom key, OvoObj value) const {
        // The elements of an array, as ProcSet is, are their own names.
        if (key == KSAtomNull && !isName(value)) return true;
        const KSAtom name = key == KSAtomNull ? OvoNameValue(value) : key;
        const char* text = KSAtomGetString(name);
        // This record is on the stack, so the handle that the host gets is good only until its
        // callback returns.
        PDXObjectResourceRec xobject{.stream = value, .page = page_};

        switch (category) {
        // The slot is tested before fontNamed runs, because fontNamed can raise and can add a font
        // to the document's table. A monitor without a font callback causes neither.
        case "Font"_atom: return !monitor_->font || callHost(monitor_->font, fontNamed(name), text, clientData_);
        case "XObject"_atom: return callSlot(monitor_->xobject, &xobject, text, clientData_);
        case "ProcSet"_atom: return callSlot(monitor_->procSet, text, clientData_);
        default: return callSlot(monitor_->colorSpace, text, clientData_);
        }
    }

    // The page's resources serve its forms too, as they do when it is drawn.
    PDFont fontNamed(KSAtom name) const {
        // The search starts at the page's dictionary even when walk was given a form's resources,
        // so for a font only the name that was met counts, not the value.
        const OvoObj dict = PDDictGetInheritedResource(page_->dict, "Font"_atom, name);
        require(!isNull(dict), ContentError::FontNotInResources);
        return stamped(&fonts::fontTable(&page_->doc).findOrAdd(dict), page_->dict);
    }

    PDPage page_;
    const PDResourceEnumMonitor* monitor_;
    void* clientData_;
};

}  // namespace

// Entries without a name are skipped by answering true. A value that is not a dictionary is looked
// up as kNull, so the host still hears its name.
KSBool PDPageEnumFonts(PDPage page, PDPageFontProc proc, void* clientData) {
    return entry([&] {
        fonts::FontTable& table = fonts::fontTable(&document::checked(page).doc);
        return document::PDPageEnumResourceCategory(page, "Font"_atom, [&](KSAtom name, OvoObj dict) {
            return name == KSAtomNull ||
                   callSlot(proc, &table.findOrAdd(isDict(dict) ? dict : kNull), KSAtomGetString(name), clientData);
        });
    });
}

KSBool PDPageEnumResources(PDPage page, const PDResourceEnumMonitor* monitor, void* clientData) {
    return entry([&] {
        const PDResourceEnumDispatch dispatch(page, monitor, clientData);
        // The dispatcher above has already refused a null monitor, so no parsing is done for one.
        PDPageParseContents(page);
        return dispatch.walk(document::PageObjGetInheritedAttr(page->dict, "Resources"_atom));
    });
}

KSBool PDFormEnumResources(PDForm form, const PDResourceEnumMonitor* monitor, void* clientData) {
    return entry([&]() -> KSBool {
        const OvoObj resources = OvoDictGet(tagged(form, Tag::XObject).stream, "Resources"_atom);
        if (!isDict(resources)) return KSBool(OvoObjGetType(resources));
        return PDResourceEnumDispatch(form->page, monitor, clientData).walk(resources) &&
               OvoDictKnown(resources, "ColorSpace"_atom);
    });
}

// A font without a CharProcs dictionary counts as a finished enumeration and gives true, as an
// empty one does. False means that the callback stopped it.
KSBool PDFontEnumCharProcs(PDFont font, PDCharProcEnumProc proc, void* clientData) {
    return entry([&] {
        // Not used by name: it holds the document until the last callback has returned.
        const document::HeldDocument held = document::hold(*tagged(font, Tag::Font).doc);
        const OvoObj glyphs = isDict(font->dictionary) ? OvoDictGet(font->dictionary, "CharProcs"_atom) : kNull;
        if (!isDict(glyphs)) return true;
        for (const DictPair glyph : pairs(glyphs)) {
            // Made anew for each glyph and gone after the callback. A host that wants the glyph's
            // stream asks for it with PDCharProcGetOvoObj while the callback runs.
            PDCharProcRec charProc{.stream = glyph.value, .resourceOwner = font->resourceOwner};
            if (!callSlot(proc, KSAtomGetString(glyph.key), &charProc, clientData)) return false;
        }
        return true;
    });
}

OvoObj PDCharProcGetOvoObj(PDCharProc charProc) {
    return entry([&] { return tagged(charProc, Tag::CharProc).stream; });
}
