// A selection's records, and what can be done with them without looking at words.
#include "text/selection/selection.h"

using namespace vern;
using namespace vern::text;

namespace {

// `record` must not be null. Two chains that share their last record are the same chain, which is
// how PDTextSelectExtend tells.
PDTextSelect lastOf(PDTextSelect record) {
    while (record->next) record = record->next;
    return record;
}

void merge(PDTextSelectRec& record, const PDTextSelectRec& other) {
    // Emptied before ranges are added, because adding may raise: a merge that stops halfway then
    // leaves the bounds unknown, not too small. They are set again if both sides had theirs.
    const FixedRect bounds = std::exchange(record.bounds, kEmptyRect);
    for (const PDTextSelectRange& range : other.ranges.records()) record.ranges.add(range);
    if (!isEmpty(bounds) && !isEmpty(other.bounds)) record.bounds = united(bounds, other.bounds);
}

}  // namespace

PDTextSelect text::newSelection(PDDoc doc, int32_t pageNumber, RangeList ranges) {
    return ranges.empty() ? nullptr : make<PDTextSelectRec>(doc, pageNumber, std::move(ranges)).release();
}

void PDTextSelectExtend(PDTextSelect selection, PDTextSelect other) {
    entry([&] {
        if (!selection || !other) return;
        PDTextSelect last = lastOf(selection);
        if (last == lastOf(other)) return;  // They are one chain already.

        // All that can fail comes first, so that a failure leaves `other` whole, and still the caller's.
        for (PDTextSelect record = other; record; record = record->next) {
            if (PDTextSelect twin = PDTextSelectGetTextSelectForPage(selection, record->pageNumber))
                merge(*twin, *record);
        }
        // Takes `other` apart. A record for a page that `selection` lacks is moved to the end of
        // the chain; otherwise its ranges were copied above and it is freed at the end of the
        // pass. The link is cut first, so that a moved record does not bring its old followers
        // along.
        while (other) {
            Owned<PDTextSelectRec> record(other);
            other = std::exchange(record->next, nullptr);
            if (!PDTextSelectGetTextSelectForPage(selection, record->pageNumber)) last = last->next = record.release();
        }
    });
}

void PDTextSelectDestroy(PDTextSelect selection) {
    while (selection) Destroy()(std::exchange(selection, selection->next));
}

PDTextSelect PDTextSelectGetTextSelectForPage(PDTextSelect selection, int32_t pageNumber) {
    while (selection && selection->pageNumber != pageNumber) selection = selection->next;
    return selection;
}

PDTextSelect PDTextSelectGetNext(PDTextSelect record) { return record ? record->next : nullptr; }
PDDoc PDTextSelectGetDoc(PDTextSelect record) { return record ? record->doc : nullptr; }
int32_t PDTextSelectGetPage(PDTextSelect record) { return record ? record->pageNumber : -1; }
int32_t PDTextSelectGetRangeCount(PDTextSelect record) { return record ? int32_t(record->ranges.size()) : 0; }
uint32_t PDTextSelectGetFlags(PDTextSelect record) { return record ? record->flags : 0; }

void PDTextSelectSetFlags(PDTextSelect record, uint32_t flags) {
    entry([&] {
        requireArgument(record);
        record->flags = flags;
    });
}

void PDTextSelectGetRange(PDTextSelect record, int32_t index, PDTextSelectRange* range) {
    entry([&] {
        // A null record has a range count of 0, so no index passes and the dereference below is
        // not reached.
        requireArgument(range && index >= 0 && index < PDTextSelectGetRangeCount(record));
        *range = record->ranges.records()[size_t(index)];
    });
}
