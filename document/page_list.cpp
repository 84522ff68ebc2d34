#include "document/page_list.h"

#include "document/page_tree.h"
#include "support/files/errors.h"
#include "support/scope.h"

namespace vern::document {
namespace {

constexpr size_t kRecordsKept = 5;

}  // namespace

PDPageRec& PageList::acquire(int32_t number) {
    if (size_t(number) >= slots_.size()) slots_.resize(size_t(number) + 1);
    PDPageRec* const known = slots_[number].record;
    PDPageRec& page = known ? *known : spareRecord();

    // Held from here on, so that a purge during the load leaves it alone.
    hold(page);
    ScopeExit undo([&] { release(page); });
    if (known) {
        ++page.accessCount;
    } else {
        page.releaseContent();
        vacate(page);
        page.accessCount = 0;
        page.number = number;
        slots_[number].record = &page;
    }
    if (!page.loaded) load(page);
    undo.dismiss();
    return page;
}

void PageList::hold(PDPageRec& page) {
    if (page.useCount++ == 0) ++heldRecords_;
}

void PageList::release(PDPageRec& page) {
    require(page.useCount > 0, GeneralError::ReleasedTooOften);
    if (--page.useCount == 0) --heldRecords_;
}

bool PageList::purge() {
    bool freed = false;
    for (const auto& page : records_) {
        freed |= page->releaseContent();
        if (page->useCount == 0) vacate(*page);
    }
    return freed;
}

// The record that was asked for least often, and of equals the later one; or a new one.
PDPageRec& PageList::spareRecord() {
    if (records_.size() < kRecordsKept || heldRecords_ == records_.size()) {
        return *records_.emplace_back(make<PDPageRec>(doc_));
    }
    PDPageRec* spare = nullptr;
    for (const auto& page : records_) {
        if (page->useCount == 0 && (!spare || page->accessCount <= spare->accessCount)) spare = page.get();
    }
    return *spare;
}

void PageList::load(PDPageRec& page) {
    keepMarks(page);
    page.marks = slots_[page.number].marks;
    page.resetGeometry();

    const RaiseIfBusyScope patient(doc_.file, false);
    const KSErrorCode error = caught([&] {
        page.dict = doc_.pageTree->find(page.number);
        page.readGeometry();
    });
    page.loaded = true;
    if (error != 0) page.markBroken(error);
    require(error != codeOf(FileError::Aborted), FileError::Aborted);
}

void PageList::keepMarks(const PDPageRec& page) {
    if (page.marks.flags == 0 && page.marks.toldOfContent == 0) return;
    PageMarks& kept = slots_[page.number].marks;
    if (isTransient({page.marks.error})) {
        kept.flags |= page.marks.flags & ~(uint32_t(PageFlag::Broken) | uint32_t(PageFlag::NoContents));
        kept.toldOfContent |= page.marks.toldOfContent;
    } else {
        kept = page.marks;
    }
}

void PageList::vacate(PDPageRec& page) {
    if (page.number != PDPageRec::kFree) {
        keepMarks(page);
        slots_[page.number].record = nullptr;
    }
    page.number = PDPageRec::kFree;
    page.dict = {};
    page.marks = {};
    page.loaded = page.drawingCancelled = false;
    page.highlights.reset();
}

}  // namespace vern::document
