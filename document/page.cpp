// The record of a page, and what can be asked of it.
#include "document/page.h"

#include "content/errors.h"
#include "document/model.h"
#include "document/page_list.h"
#include "document/upcalls.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

PDPageRec::PDPageRec(PDDocRec& owner) : doc(owner) { globals().pages.insert(this); }

PDPageRec::~PDPageRec() {
    releaseContent();
    globals().pages.erase(this);
}

void PDPageRec::markBroken(KSErrorCode reason) {
    set(Flag::Broken);
    if (marks.error == 0) marks.error = reason;
    if (isTransient({reason})) loaded = false;
}

bool PDPageRec::releaseContent() { return content && content::dropContent(std::exchange(content, nullptr)); }

namespace vern::document {

PDPageRec& checked(PDPage page) {
    requireArgument(globals().pages.contains(page));
    return *page;
}

bool PDPageEnumResourceCategory(PDPage page, KSAtom category, ResourceVisitor visit) {
    return forEachResource(PageObjGetInheritedAttr(page->dict, "Resources"_atom), category, visit);
}

bool forEachResource(OvoObj resources, KSAtom category, ResourceVisitor visit) {
    const OvoObj named = isDict(resources) ? OvoDictGet(resources, category) : kNull;
    if (isDict(named)) {
        for (const DictPair resource : pairs(named)) {
            if (!visit(resource.key, resource.value)) return false;
        }
    } else if (isArray(named)) {
        for (const OvoObj resource : elements(named)) {
            if (!visit(KSAtomNull, resource)) return false;
        }
    }
    return true;
}

namespace {

// An image, form, pattern or glyph whose data no filter of the library decodes is missing from the page, and so is
// a JPEG image that its filter cannot decode, as a progressive one: a grey box stands in its place.
bool isUndecodable(KSErrorCode code) {
    return code == codeOf(ContentError::UnknownImageFilter) || code == codeOf(ObjectError::UnknownFilter) ||
           code == codeOf(ObjectError::BadJpeg);
}

// Each kind of problem in a page's content has a mark of the page's own, by its number.
#define VERN_ERROR(name, code, sentence) \
    static_assert(KSErrorNumber(code) < 64, "a page has no mark for the content error " #name);
#include <vern/errors/content.def>
#undef VERN_ERROR

// What the library passes over by design is told once for the document, and so is a font's own problem, which
// belongs to the font rather than to the pages that show it. Every other problem of a page's content is told on each
// page that has it, whatever else the page has, since each may be what leaves that page wrong.
uint64_t pageMarkOf(KSErrorCode code) {
    switch (code) {
    case codeOf(ContentError::HiddenContentDrawn):
    case codeOf(ContentError::SeparationTintAsDarkness):
    case codeOf(ContentError::IndexedColorBlack):
    case codeOf(ContentError::UnknownColorSpace):
    case codeOf(ContentError::BadType3Font): return 0;
    default: return KSErrorSystem(code) == KSErrorCode(ErrorSystem::Content) ? uint64_t(1) << KSErrorNumber(code) : 0;
    }
}

}  // namespace

bool PDPageLogDrawError(PDPage page, KSErrorCode code, const char* message) {
    ErrorLog& log = page->doc.errors;
    const uint64_t mark = pageMarkOf(code);
    // The page's first such hole is its error, told on each page that has one: its entry says what the part lacks.
    if (isUndecodable(code) && page->marks.error == 0) {
        page->markIncomplete(code);
        if (log.add(code, message)) page->marks.toldOfContent |= mark;
        return true;
    }
    if (mark != 0) {
        const char* const text = code == codeOf(ContentError::IllegalInTextObject) ? nullptr : message;
        if ((page->marks.toldOfContent & mark) == 0 && log.add(code, text)) page->marks.toldOfContent |= mark;
        return true;
    }
    switch (code) {
    case codeOf(PageError::BadFontMatrix): log.addOnce(ErrorClass::FontMatrix, code); break;
    case codeOf(ContentError::HiddenContentDrawn): log.addOnce(ErrorClass::HiddenContent, code); break;
    default: log.addOncePerCode(code, message);
    }
    return true;
}

}  // namespace vern::document

PDPage PDDocAcquirePage(PDDoc doc, int32_t number) {
    return entry([&] {
        HeldDocument held = hold(checked(doc));
        requireArgument(!doc->isClosing() && number >= 0 && number < doc->pageCount());
        PDPageRec& page = doc->pages->acquire(number);
        std::ignore = held.release();  // The page holds it now.
        return &page;
    });
}

void PDPageRelease(PDPage page) {
    entry([&] {
        if (!page || checked(page).doc.isClosing()) return;
        page->doc.pages->release(*page);
        const HeldDocument doc(&page->doc);
        // Whatever is still on its way for this page is no longer urgent.
        if (page->useCount == 0 && doc->linearization) KSFileClearUL(doc->file);
    });
}

void PDPageValidate(PDPage page) {
    entry([&] { checked(page); });
}

KSErrorCode PDPageGetError(PDPage page) {
    return entry([&] { return checked(page).marks.error; });
}

void PDPageSetDrawError(PDPage page, KSBool failed) {
    entry([&] {
        if (failed) checked(page).markBroken(codeOf(GeneralError::NotAvailable));
    });
}

PDDoc PDPageGetDoc(PDPage page) {
    return entry([&] { return &checked(page).doc; });
}

int32_t PDPageGetNumber(PDPage page) {
    return entry([&] { return checked(page).number; });
}

OvoObj PDPageGetOvoObj(PDPage page) {
    return entry([&] { return checked(page).dict; });
}

OvoObj PDPageGetOvoResources(PDPage page) {
    return entry([&] { return PageObjGetInheritedAttr(checked(page).dict, "Resources"_atom); });
}
