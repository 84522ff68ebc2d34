/*
 * Gathers the text ranges that a page's annotations colour. rebuildHighlights makes the list on
 * first use, empties it and passes each annotation to addHighlightsOf, which adds its ranges. The
 * list belongs to the page, so what highlightsOf returns changes with the next rebuild.
 */
#include "content/highlights.h"

#include <algorithm>

#include "document/page.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace objects;

struct HighlightList : document::Attachment {
    // PDContentAddHighlight. The first annotation to claim a range keeps it.
    void add(PDHiliteEntry range, const PDColorValue& color, bool underline) {
        constexpr KSAtom kFamilies[] = {"DeviceGray"_atom, "DeviceRGB"_atom, "DeviceCMYK"_atom};
        requireArgument(color.space < std::size(kFamilies));
        // Offset and length are packed into one key: offset 5 and length 3 give 0x00050003. Only
        // an exact repeat is refused; ranges that merely overlap are both kept.
        if (range.length == 0 || !ranges.insert(uint32_t(range.offset) << 16 | range.length).second) return;

        // The end is inclusive, so offset 5 and length 3 cover 5 to 7. An empty range would end
        // before it starts, which is why it is refused above.
        PDContentHighlight highlight{
            range.offset, range.offset + range.length - 1, kFamilies[color.space], {}, underline};
        std::copy(std::begin(color.value), std::end(color.value), highlight.components);
        entries.push_back(highlight);
    }

    Vector<PDContentHighlight> entries;
    HashSet<uint32_t> ranges;
};

HighlightList* listOf(PDPage page) { return static_cast<HighlightList*>(page->highlights.get()); }

void addHighlightsOf(OvoObj dict, HighlightList& list) {
    if (!isDict(dict) || !isName(OvoDictGet(dict, "H"_atom), "T"_atom)) return;
    const OvoObj underline = OvoDictGet(dict, "U"_atom);
    const PDAnnot annot = PDAnnotFromOvoObj(dict);
    // The count sizes the buffer that PDAnnotGetTextHilites fills below.
    Vector<PDHiliteEntry> ranges(size_t(PDAnnotHasTextSelect(annot)));
    if (ranges.empty()) return;

    PDColorValue color{};
    PDAnnotGetColor(annot, &color);
    PDAnnotGetTextHilites(annot, ranges.data(), int32_t(ranges.size()));
    for (const PDHiliteEntry range : ranges) list.add(range, color, isBoolean(underline) && OvoBooleanValue(underline));
}

}  // namespace

const Vector<PDContentHighlight>* highlightsOf(PDPage page) { return listOf(page) ? &listOf(page)->entries : nullptr; }

void rebuildHighlights(PDPage page) {
    caught([&] {
        if (!page->highlights) page->highlights = make<HighlightList>();
        HighlightList& list = *listOf(page);
        list.entries.clear();
        list.ranges.clear();

        const OvoObj annots = OvoDictGet(page->dict, "Annots"_atom);
        if (!isArray(annots)) return;
        // Caught one by one, so that a bad annotation does not cost the page those after it.
        for (const OvoObj annot : elements(annots)) caught([&] { addHighlightsOf(annot, list); });
    });
}

}  // namespace vern::content
