// View destinations: [page fitType numbers...], or a name that the catalog's Dests maps to one.
#include "document/document.h"
#include "document/linear/linearization.h"
#include "document/navigation/handles.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

enum Element : int32_t { kPage, kFitType, kFirstNumber };

bool isDestination(OvoObj obj) {
    if (!isArray(obj)) return false;
    const OvoObj page = OvoArrayGet(obj, kPage);
    // The page is about to be read: better to ask for all its bytes at once.
    if (isIndirect(page)) {
        caught([&] {
            if (const auto& linearization = documentOf(page).linearization) linearization->requestPageOf(page);
        });
    }
    return isDict(page) || isInteger(page);
}

constexpr HandleKind kDestination{isDestination, DocError::BadAction};

int32_t pageOf(PDViewDest dest) {
    const OvoObj page = OvoArrayGet(dest, kPage);
    return isInteger(page) ? OvoIntegerValue(page) : PageTreeGetPageObjNum(page);
}

void readNumbers(PDViewDest dest, std::initializer_list<Fixed*> fields) {
    int32_t index = kFirstNumber;
    for (Fixed* field : fields) {
        const OvoObj number = OvoArrayGet(dest, index++);
        if (!isNull(number)) *field = OvoFixedValue(number);
    }
}

void readView(PDViewDest dest, KSAtom fitType, FixedRect& rect, Fixed& zoom) {
    switch (fitType) {
    case "XYZ"_atom: return readNumbers(dest, {&rect.left, &rect.top, &zoom});
    case "FitH"_atom:
    case "FitBH"_atom: return readNumbers(dest, {&rect.top});
    case "FitV"_atom:
    case "FitBV"_atom: return readNumbers(dest, {&rect.left});
    case "FitR"_atom:
        readNumbers(dest, {&rect.left, &rect.bottom, &rect.right, &rect.top});
        if (rect.top < rect.bottom) std::swap(rect.top, rect.bottom);
        return;
    default: return;
    }
}

}  // namespace

PDViewDest PDViewDestResolve(PDViewDest dest, PDDoc doc) {
    return entry([&] {
        if (!isName(dest)) return dest;
        const OvoObj named = OvoDictGet(checked(doc).catalog, "Dests"_atom);
        const OvoObj found = isDict(named) ? OvoDictGet(named, OvoNameValue(dest)) : kNull;
        return isDict(found) ? OvoDictGet(found, "D"_atom) : found;
    });
}

KSBool PDViewDestIsValid(PDViewDest dest) { return kDestination.isValid(dest); }

OvoObj PDViewDestGetOvoObj(PDViewDest dest) { return kDestination.validOrNull(dest); }

PDViewDest PDViewDestFromOvoObj(OvoObj obj) {
    return entry([&] { return kDestination.checked(obj); });
}

int32_t PDViewDestGetPageNumber(PDViewDest dest, PDDoc doc) {
    return entry([&] {
        const int32_t number = pageOf(dest);
        return number >= 0 && number < checked(doc).pageCount() ? number : -1;
    });
}

KSAtom PDViewDestGetFitType(PDViewDest dest) {
    return entry([&] { return nameOr(OvoArrayGet(dest, kFitType), "FitR"_atom); });
}

void PDViewDestGetAttr(PDViewDest dest, int32_t* page, KSAtom* fitType, FixedRect* rect, Fixed* zoom) {
    entry([&] {
        requireArgument(page && fitType && rect && zoom);
        rect->left = rect->top = rect->right = rect->bottom = *zoom = kPDViewDestUnchanged;
        *fitType = PDViewDestGetFitType(dest);
        *page = pageOf(dest);
        readView(dest, *fitType, *rect, *zoom);
    });
}
