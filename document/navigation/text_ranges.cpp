#include "document/navigation/text_ranges.h"

#include <algorithm>

#include <vern/document/annotations.h>

#include "document/navigation/edits.h"
#include "document/navigation/handles.h"
#include "document/upcalls.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

// There must be as many ranges as entries.
void readRanges(OvoObj dict, std::span<PDHiliteEntry> entries) {
    const OvoObj ranges = OvoDictGet(dict, "Range"_atom);
    int32_t index = 0;
    for (PDHiliteEntry& range : entries) {
        const OvoObj pair = OvoArrayGet(ranges, index++);
        range = {uint16_t(OvoIntegerValue(OvoArrayGet(pair, 0))), uint16_t(OvoIntegerValue(OvoArrayGet(pair, 1)))};
    }
}

void writeRanges(OvoObj dict, std::span<const PDHiliteEntry> entries) {
    putNewArray(dict, "Range"_atom, int32_t(entries.size()), [&](OvoObj ranges) {
        int32_t index = 0;
        for (const PDHiliteEntry& range : entries) {
            const OvoObj pair = OvoNewArray(objectsOf(dict), false, 2);
            OvoArrayPut(ranges, index++, pair);
            OvoArrayPut(pair, 0, directInteger(range.offset));
            OvoArrayPut(pair, 1, directInteger(range.length));
        }
    });
}

}  // namespace

namespace vern::document {

int32_t PDRangeGetCount(OvoObj dict) { return lengthIfArray(OvoDictGet(dict, "Range"_atom)); }

PDTextSelect PDRangeGetTextSelect(OvoObj dict, PDPage page) {
    Vector<PDHiliteEntry> entries(PDRangeGetCount(dict));
    if (entries.empty()) return nullptr;
    readRanges(dict, entries);
    return PDTextSelectCreatePageHilite(page, entries.data(), int32_t(entries.size()));
}

}  // namespace vern::document

int32_t PDAnnotHasTextSelect(PDAnnot annot) {
    return entry([&] { return PDRangeGetCount(PDAnnotGetOvoObj(annot)); });
}

int32_t PDAnnotGetTextHilites(PDAnnot annot, PDHiliteEntry* entries, int32_t max) {
    return entry([&] {
        const int32_t count = PDRangeGetCount(annot);
        if (entries) readRanges(annot, {entries, size_t(std::clamp(max, 0, count))});
        return count;
    });
}

PDTextSelect PDAnnotGetTextSelect(PDAnnot annot, PDPage page) {
    return entry([&] { return PDRangeGetTextSelect(annot, page); });
}

void PDAnnotSetTextHilites(PDAnnot annot, const PDHiliteEntry* entries, int32_t count) {
    entry([&] {
        requireArgument(entries || count <= 0);
        requireEditable(annot);
        writeRanges(annot, {entries, size_t(std::max(count, 0))});
    });
}

void PDAnnotSetTextSelect(PDAnnot annot, PDTextSelect selection) {
    entry([&] {
        Vector<PDHiliteEntry> entries(PDTextSelectGetHiliteList(selection, nullptr, 0));
        // A page that proves to have no words fills none of them.
        if (entries.empty() || PDTextSelectGetHiliteList(selection, entries.data(), int32_t(entries.size())) == 0)
            return;
        requireEditable(annot);
        writeRanges(annot, entries);
    });
}
