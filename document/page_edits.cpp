// Changes to a page's resources and contents.
#include <vern/support.h>

#include "document/page.h"
#include "document/upcalls.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

PDPageRec& editable(PDPage page) {
    checked(page).doc.requirePermission(kPDPermEdit);
    return *page;
}

void PDPageInvalidateContent(PDPageRec& page) {
    page.releaseContent();
    page.contentBox.reset();
}

void announce(const PDPageRec& page, int32_t change) {
    // A listener may give the page back, and with it the document.
    const HeldDocument doc = hold(page.doc);
    const int32_t number = page.number;
    PDDocDidChangePagesBROADCAST(doc.get(), change, number, number, 0);
    text::pageChanged(doc.get(), change, number);
}

void unhook(PDPageRec& page, OvoObj dict, KSAtom key, int32_t change) {
    OvoDictUnhook(dict, key);
    PDPageInvalidateContent(page);
    announce(page, change);
}

// The copy shares all indirect objects with the original, except the category that is about to change.
OvoObj copyOfResources(OvoDoc objects, OvoObj resources, KSAtom category) {
    OvoObj changing = OvoDictGet(resources, category);
    const OvoObjCopyProcs procs{
        .consult = [](void* exception, OvoObj child, OvoObj, KSAtom, int32_t, OvoObj* replacement) -> int32_t {
            *replacement = child;
            return identityOf(child) == identityOf(*static_cast<OvoObj*>(exception)) ? OvoCopyObject : OvoCopyReplace;
        }};
    return OvoObjCopyTree(resources, objects, &procs, &changing);
}

OvoObj ownResources(PDPageRec& page, KSAtom category) {
    if (const auto own = lookUp(page.dict, "Resources"_atom)) return *own;
    const OvoDoc objects = page.doc.objects();
    const OvoObj inherited = PageObjGetInheritedAttr(page.dict, "Resources"_atom);
    const OvoObj own = isNull(inherited) ? OvoNewDict(objects, true, 0) : copyOfResources(objects, inherited, category);
    OvoDictPut(page.dict, "Resources"_atom, own);
    return own;
}

}  // namespace

void PDPageAddOvoResource(PDPage page, const char* category, const char* name, OvoObj resource) {
    entry([&] {
        requireArgument(category && name);
        const KSAtom kind = intern(category);
        const OvoObj resources = ownResources(editable(page), kind);
        if (!OvoDictKnown(resources, kind)) OvoDictPut(resources, kind, OvoNewDict(page->doc.objects(), false, 2));
        OvoDictPut(OvoDictGet(resources, kind), intern(name), resource);
        announce(*page, kPDResourceAdded);
    });
}

void PDPageRemoveOvoResource(PDPage page, const char* category, const char* name) {
    entry([&] {
        requireArgument(category && name);
        const auto resources = lookUp(editable(page).dict, "Resources"_atom);
        const auto named = resources ? lookUp(*resources, intern(category)) : std::nullopt;
        if (named) unhook(*page, *named, intern(name), kPDResourcesRemoved);
    });
}

void PDPageRemoveAllOvoResources(PDPage page) {
    entry([&] {
        if (!OvoDictKnown(editable(page).dict, "Resources"_atom)) return;
        unhook(*page, page->dict, "Resources"_atom, kPDResourcesRemoved);
    });
}

void PDPageAddOvoContents(PDPage page, OvoObj contents) {
    entry([&] {
        OvoDictPut(editable(page).dict, "Contents"_atom, contents);
        PDPageInvalidateContent(*page);
        announce(*page, kPDContentsAdded);
    });
}

void PDPageRemoveOvoContents(PDPage page) {
    entry([&] {
        if (!OvoDictKnown(editable(page).dict, "Contents"_atom)) return;
        unhook(*page, page->dict, "Contents"_atom, kPDContentsRemoved);
    });
}

void PDPageNotifyContentsDidChange(PDPage page) { PDPageNotifyContentsDidChangeEx(page, 1); }

void PDPageNotifyContentsDidChangeEx(PDPage page, int32_t flags) {
    caught([&] {
        const HeldDocument doc = hold(checked(page).doc);
        PDPageContentsDidChangeBROADCAST(page);
        PDPageContentsDidChangeExBROADCAST(page, flags);
        PDPageInvalidateContent(*page);
        content::PDContentMachineCachePurgeUnused(doc.get());
    });
}
