// The record behind a PDPage. Records last as long as their document, but one that is not held may be given to
// another page, or lose its content, inside any allocation.
#pragma once

#include <optional>

#include "document/document.h"
#include "support/function_ref.h"
#include "support/geometry/geometry.h"

namespace vern::document {

enum class PageFlag : uint32_t {
    Broken = 0x01,  // drawn white; set by markBroken
    NoContents = 0x40,
    StopsWordFinder = 0x80,
};

// What is known against a page. It outlives the page's record, so that nothing is reported twice.
struct PageMarks {
    uint32_t flags = 0;
    KSErrorCode error = 0;       // why it is Broken, or not whole
    uint64_t toldOfContent = 0;  // the kinds of problem in its content that were logged, one bit each by number
};

}  // namespace vern::document

struct PDPageRec {
    using Flag = vern::document::PageFlag;
    static constexpr int32_t kFree = -1;

    explicit PDPageRec(PDDocRec& owner);
    ~PDPageRec();
    PDPageRec(const PDPageRec&) = delete;

    bool has(Flag flag) const { return (marks.flags & uint32_t(flag)) != 0; }
    void set(Flag flag) { marks.flags |= uint32_t(flag); }
    // The first reason is kept. After a transient one, the next PDDocAcquirePage loads the page afresh.
    void markBroken(KSErrorCode reason);
    // Something on the page could not be decoded: the page is still drawn, without it, and its words still found,
    // but PDPageGetError tells a host that the page is not whole.
    void markIncomplete(KSErrorCode reason) {
        if (marks.error == 0) marks.error = reason;
    }

    // Gives it Letter paper; and reads its own boxes from `dict`, keeping what was read so far if that raises.
    void resetGeometry();
    void readGeometry();
    int16_t rotation() const;
    FixedMatrix defaultMatrix() const;
    FixedMatrix flippedMatrix() const;

    // Lets go of the parsed content, which lives on only for those who hold it. True if that freed it.
    bool releaseContent();

    PDDocRec& doc;
    int32_t number = kFree;
    OvoObj dict{};  // null if the page could not be found
    vern::document::PageMarks marks;

    Rect16 mediaBox{}, cropBox{};
    int16_t width = 0, height = 0;  // of the crop box, once rotated

    // These four are the content layer's to fill.
    PDContent content = nullptr;                         // holds one reference
    vern::Owned<vern::document::Attachment> highlights;  // goes when the record is freed for another page
    std::optional<Rect16> contentBox;                    // of the marks, once a pass has finished
    bool drawingCancelled = false;

    bool loaded = false;  // or else the next acquisition loads it
    int32_t useCount = 0;
    uint16_t accessCount = 0;
};

namespace vern::document {

// Raises BadArgument unless the record belongs to an open document.
PDPageRec& checked(PDPage page);

using HeldPage = std::unique_ptr<PDPageRec, Calls<PDPageRelease>>;
inline HeldPage holdPage(PDDoc doc, int32_t number) { return HeldPage(PDDocAcquirePage(doc, number)); }

// The value under `key` in `dict`, or else in the nearest of its Parents that has one; null if none does.
OvoObj PageObjGetInheritedAttr(OvoObj dict, KSAtom key);

// Both visit one category of resources until `visit` answers false, and answer whether it never did. The elements of
// an array have no name.
using ResourceVisitor = FunctionRef<bool(KSAtom name, OvoObj resource)>;
bool PDPageEnumResourceCategory(PDPage page, KSAtom category, ResourceVisitor visit);
bool forEachResource(OvoObj resources, KSAtom category, ResourceVisitor visit);

// The error procedure of a page's content: logs each kind of problem in it once for each page that has it, and what
// the library passes over by design, or a font's own problem, once for the document; and answers true, to go on. Data
// that no filter decodes also marks the page as not whole, since it is then not what its file shows.
bool PDPageLogDrawError(PDPage page, KSErrorCode code, const char* message);

}  // namespace vern::document
