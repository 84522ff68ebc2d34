// The record behind a PDDoc.
#pragma once

#include <vern/document.h>
#include <vern/objects.h>

#include "document/attachment.h"
#include "document/error_log.h"
#include "document/errors.h"
#include "support/files/files.h"
#include "support/function_ref.h"
#include "support/streams/stream.h"

namespace vern::document {
class Linearization;
class PageList;
class PageTree;
class Security;
class ThumbnailList;
}  // namespace vern::document

// The members stand in the order of their dependence: each may use those before it until it is destroyed.
struct PDDocRec {
    template <class T>
    using Owned = vern::Owned<T>;

    // Enters the list of open documents, held once, without reading anything.
    explicit PDDocRec(KSFile source);
    ~PDDocRec();
    PDDocRec(const PDDocRec&) = delete;

    // Whoever hands out a page, a font or a thumbnail holds the document too. The last release destroys it.
    int32_t acquire() { return ++useCount_; }
    void release();
    // Destroys it, however often it is held.
    void close();
    // From the last release on, when what the document still holds is being given back.
    bool isClosing() const { return closing_; }

    OvoDoc objects() const { return objects_.get(); }
    int32_t pageCount();
    // Element 0 or 1 of the trailer's ID; empty if there is none.
    vern::Bytes identifier(int32_t element) const;
    // Raises NotPermitted unless all of `perms` have been granted.
    void requirePermission(PDPerms perms) const;

    const KSFile file;
    const uint32_t serialNumber;
    uint32_t flags = 0;  // except those that the object system keeps
    vern::document::ErrorLog errors;

    vern::OwnedFile ownedFile;  // `file`, if the document opened it
    vern::OwnedStream stream;

private:
    std::unique_ptr<OvoDocRec, vern::Calls<OvoDocDispose>> objects_;
    int32_t useCount_ = 1;
    bool closing_ = false;

public:
    OvoObj catalog{};
    OvoObj outlines{};
    Owned<vern::document::Linearization> linearization;  // null for any other file
    Owned<vern::document::Security> security;
    Owned<vern::document::PageTree> pageTree;
    Owned<vern::document::ThumbnailList> thumbnails;

    Owned<vern::document::Attachment> fonts;
    Owned<vern::document::Attachment> resources;
    Owned<vern::document::PageList> pages;
    Owned<vern::document::Attachment> words;
};

namespace vern::document {

// In the order of opening; empty while the model is not running. Opening or closing one invalidates the span. A
// memory callback may meet a document that is being opened or closed, and so lacks some of its parts.
std::span<const PDDoc> openDocuments();

// Visits them until `visit` answers false, and answers whether it never did. `visit` may open and close documents.
bool forEachDocument(FunctionRef<bool(PDDocRec&)> visit);

// Raises BadArgument unless the document is open.
PDDocRec& checked(PDDoc doc);

// The document that holds an object. Raises for a direct scalar, and for an object that belongs to no PDDoc.
PDDocRec& documentOf(OvoObj obj);

// Holds a document for a scope in which a host may close it.
using HeldDocument = std::unique_ptr<PDDocRec, Calls<PDDocRelease>>;
inline HeldDocument hold(PDDocRec& doc) {
    doc.acquire();
    return HeldDocument(&doc);
}

struct PageRange {
    int32_t first, last;
};

// Resolves kPDLastPage and kPDAllPages. Raises BadArgument for a range that is not within the document.
PageRange PDDocNormalizePageRange(PDDocRec& doc, int32_t first, int32_t last);

// Runs the memory callbacks until `bytes` are available or nothing more is freed, and answers the gain.
uint32_t PDFreeMemory(uint32_t bytes);

// A copy of the file's path. Raises where KSFileAcquirePathName answers null.
OwnedPath pathOf(KSFile file);

// Whether the file's system calls it slow to reach. Such a file is read in smaller blocks.
bool isSlow(KSFile file);

// Whether the fault lies with the transfer or with memory, not with the document, and so must leave no lasting mark.
bool isTransient(Error error);

}  // namespace vern::document
