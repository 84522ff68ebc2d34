// A page's boxes, size, rotation and matrices.
#include <algorithm>

#include "document/page.h"
#include "document/upcalls.h"
#include "objects/access.h"
#include "support/scope.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

constexpr Rect16 kLetter{0, 0, 612, 792};
constexpr int kMinSide = 72;
constexpr int kMaxSide = 3240;

// A box may name any two opposite corners.
std::optional<Rect16> inheritedBox(OvoObj page, KSAtom key) {
    const OvoObj corners = PageObjGetInheritedAttr(page, key);
    if (isNull(corners)) return std::nullopt;
    const auto at = [&](int32_t index) { return OvoFixedValue(OvoArrayGet(corners, index)); };
    const FixedRect box = upright({.left = at(0), .top = at(3), .right = at(2), .bottom = at(1)});
    Rect16 rounded;
    FixedRectRoundToRect16(&box, &rounded);
    return rounded;
}

// This repair does not count as a change to the document.
void supplyMediaBox(OvoDoc objects, OvoObj page) {
    const ScopeExit keepClean([&, wasDirty = OvoDocIsDirty(objects)] { OvoDocSetDirty(objects, wasDirty); });
    const FixedRect letter = toFixedRect(kLetter);
    OvoDictPutRect(objects, page, "MediaBox"_atom, &letter);
}

}  // namespace

void PDPageRec::resetGeometry() {
    mediaBox = cropBox = kLetter;
    width = kLetter.right;
    height = kLetter.yMax;
    contentBox.reset();
}

void PDPageRec::readGeometry() {
    if (const auto media = inheritedBox(dict, "MediaBox"_atom)) {
        mediaBox = *media;
    } else {
        supplyMediaBox(doc.objects(), dict);
    }
    const Rect16 crop = inheritedBox(dict, "CropBox"_atom).value_or(mediaBox);
    Rect16Intersect(&crop, &mediaBox, &cropBox);

    const int across = cropBox.right - cropBox.left, down = cropBox.yMax - cropBox.yMin;
    width = int16_t(std::clamp(across, kMinSide, kMaxSide));
    height = int16_t(std::clamp(down, kMinSide, kMaxSide));
    if (width != across || height != down) {
        cropBox.right = saturate<int16_t>(cropBox.left + width);
        cropBox.yMax = saturate<int16_t>(cropBox.yMin + height);
        mediaBox = cropBox;
        raise(PageError::BadSize);
    }
    if (rotation() % 180 != 0) std::swap(width, height);
}

int16_t PDPageRec::rotation() const {
    const OvoObj degrees = PageObjGetInheritedAttr(dict, "Rotate"_atom);
    return int16_t(isNull(degrees) ? 0 : (OvoIntegerValue(degrees) % 360 + 360) % 360);
}

FixedMatrix PDPageRec::defaultMatrix() const {
    const Fixed across = intToFixed(cropBox.right - cropBox.left), down = intToFixed(cropBox.yMax - cropBox.yMin);
    const FixedPoint toOrigin{intToFixed(-cropBox.left), intToFixed(-cropBox.yMin)};
    switch (rotation()) {
    case 90: return translated({0, -kFixedOne, kFixedOne, 0, 0, across}, toOrigin);
    case 180: return translated({-kFixedOne, 0, 0, -kFixedOne, across, down}, toOrigin);
    case 270: return translated({0, kFixedOne, -kFixedOne, 0, down, 0}, toOrigin);
    default: return translated(kIdentityMatrix, toOrigin);
    }
}

FixedMatrix PDPageRec::flippedMatrix() const {
    const FixedMatrix matrix = defaultMatrix();
    return concat({kFixedOne, 0, 0, -kFixedOne, 0, transformRect(matrix, toFixedRect(cropBox)).top}, matrix);
}

int16_t PDPageGetRotate(PDPage page) {
    return entry([&] { return checked(page).rotation(); });
}

void PDPageGetMediaBox(PDPage page, FixedRect* box) {
    entry([&] { required(box) = toFixedRect(checked(page).mediaBox); });
}

void PDPageGetCropBox(PDPage page, FixedRect* box) {
    entry([&] { required(box) = toFixedRect(checked(page).cropBox); });
}

void PDPageGetBBox(PDPage page, FixedRect* box) {
    entry([&] {
        FixedRect& result = required(box);
        if (!checked(page).contentBox) content::measureContent(page);
        result = toFixedRect(page->contentBox.value_or(page->cropBox));
    });
}

void PDPageGetSize(PDPage page, Fixed* width, Fixed* height) {
    entry([&] {
        requireArgument(width && height);
        *width = intToFixed(checked(page).width);
        *height = intToFixed(page->height);
    });
}

void PDPageGetDefaultMatrix(PDPage page, FixedMatrix* matrix) {
    entry([&] { required(matrix) = checked(page).defaultMatrix(); });
}

void PDPageGetFlippedMatrix(PDPage page, FixedMatrix* matrix) {
    entry([&] { required(matrix) = checked(page).flippedMatrix(); });
}

int16_t PDDocGetMaxPageSize() { return 0; }
void PDDocUpdateMaxPageSize() {}
