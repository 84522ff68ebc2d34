// Opening a document.
#include "document/document.h"
#include "document/linear/linearization.h"
#include "document/page_tree.h"
#include "document/security/security.h"
#include "document/upcalls.h"
#include "objects/access.h"

using namespace vern;
using namespace vern::document;

namespace {

constexpr int32_t kMaxPages = 32000;

// The bytes that must be available before an open, that a purge aims at, and that must be left after the catalog.
constexpr uint32_t kMemoryToOpen = 120000;
constexpr uint32_t kMemoryToAimAt = 120100;
constexpr uint32_t kMemoryToGoOn = 50000;

constexpr uint16_t kSlowFileBuffer = 1024;
constexpr uint16_t kFileBuffer = 4096;

// Answers the open document for this file with one more reference, or null. A document that is
// closing is passed over, so its file can be opened anew meanwhile.
PDDoc acquireIfOpen(KSFileSys fileSys, KSPathName path) {
    if (!KSFileSysFileIsOpen(fileSys, path)) return nullptr;
    PDDoc same = nullptr;
    forEachDocument([&](PDDocRec& doc) {
        if (!doc.isClosing() && KSFileIsSame(doc.file, path, fileSys)) same = &doc;
        return same == nullptr;
    });
    if (same) same->acquire();
    return same;
}

HeldDocument PDDocNew(KSFile file) {
    // Memory is measured again after the purge, which may not have freed enough.
    if (KSMemAvail() < kMemoryToOpen) PDFreeMemory(kMemoryToAimAt);
    require(KSMemAvail() >= kMemoryToOpen, DocError::NoMemoryToOpen);

    // Held from the start, because the font table, the resource cache and the word finder are made
    // from the document's pointer, and any of them may raise. The holder then lets the half-made
    // document go.
    HeldDocument doc(make<PDDocRec>(file).release());
    doc->fonts = fonts::newFontTable(doc.get());
    doc->resources = content::PDDocResCacheNew(doc.get());
    doc->words = text::newDocumentFinder(doc.get());
    return doc;
}

void readStructure(PDDocRec& doc, bool repair) {
    doc.stream = OwnedStream(KSFileStmRdOpen(doc.file, isSlow(doc.file) ? kSlowFileBuffer : kFileBuffer));
    // Has to precede OvoDocOpen, which takes the places of the cross-reference tables from its
    // layout. A file that is not linearized passes the default layout.
    doc.linearization = PDLinearOpen(doc.file, doc.objects());
    const LinearLayout layout = doc.linearization ? doc.linearization->layout() : LinearLayout{};
    try {
        OvoDocOpen(doc.objects(), doc.stream.get(), repair, layout.firstXRef, layout.mainXRef);
    } catch (const Error& error) {
        // A file that needs rebuilding gets an error of its own, which tells the caller that
        // opening with repair may help. Other errors pass through unchanged.
        require(!error.is(ObjectError::NeedsRebuild), DocError::NeedsRepair);
        throw;
    }
}

void readCatalog(PDDocRec& doc) {
    const OvoObj catalog = OvoDocGetRoot(doc.objects());
    require(objects::isDict(catalog), DocError::BadCatalog);
    doc.catalog = catalog;
    doc.pageTree->setRoot(OvoDictGet(catalog, "Pages"_atom));
    doc.outlines = OvoDictGet(catalog, "Outlines"_atom);
    // Tested after the catalog's entries were looked up, since reading them uses memory too.
    require(KSMemAvail() >= kMemoryToGoOn, GeneralError::Exhausted);
}

// A linearized file's page count and hints stand in for its page tree. Where the tree is at hand, its count must agree;
// if not, something is wrong with the dictionary, and the tree alone is believed.
void checkLinearPageCount(PDDocRec& doc) {
    if (!doc.linearization || isSlow(doc.file)) return;
    const OvoObj root = OvoDictGet(doc.catalog, "Pages"_atom);
    // With 12 pages in the layout and a Count of 10, the linearization is dropped. A missing Count
    // reads as 0 and so disagrees with any layout that has pages.
    if (objects::getInteger(root, "Count"_atom, 0) != doc.linearization->layout().pageCount) doc.linearization.reset();
}

void noteVersion(PDDocRec& doc) {
    uint16_t major = 0, minor = 0;
    OvoDocGetVersion(doc.objects(), &major, &minor);
    // Version 1.1 sets no flag, 1.0 and below are old, and 1.2 is a newer minor version. From 2.0
    // on, the rights to edit, to edit notes and to save as are withdrawn as well.
    if (major > 1) {
        // It may hold what we do not understand, and would damage by a change.
        doc.flags |= kPDDocNewMajorVersion;
        doc.security->revoke(kPDPermEdit | kPDPermEditNotes | kPDPermSaveAs);
    } else if (major < 1 || minor < 1) {
        doc.flags |= kPDDocOldVersion;
    } else if (minor > 1) {
        doc.flags |= kPDDocNewMinorVersion;
    }
}

void read(PDDocRec& doc, PDAuthProc authProc, bool repair) {
    const RaiseIfBusyScope impatient(doc.file, true);
    readStructure(doc, repair);
    readCatalog(doc);
    doc.security->open(authProc);
    checkLinearPageCount(doc);
    // Follows the opening of the security, so that rights are withdrawn from a state already
    // settled there.
    noteVersion(doc);
    // Comes after checkLinearPageCount, which may drop the linearization: the pages are then
    // counted from the tree, and this limit applies.
    if (!doc.linearization) require(doc.pageCount() <= kMaxPages, DocError::TooManyPages);
    // A rebuilt structure exists only in memory, so the document counts as changed although nobody
    // has edited it.
    if (OvoDocWasRebuilt(doc.objects())) OvoDocSetDirty(doc.objects(), true);
}

}  // namespace

PDDoc PDDocOpen(KSPathName path, KSFileSys fileSys, PDAuthProc authProc, KSBool repair) {
    return entry([&] {
        requireArgument(path != nullptr);
        // For a document that is already open, authProc and repair play no part.
        if (const PDDoc same = acquireIfOpen(orDefault(fileSys), path)) return same;
        OwnedFile file = openFile(fileSys, path, KSFileModeRead);
        HeldDocument doc = PDDocNew(file.get());
        // The document takes over the file before anything is read, so a failure in read lets go
        // of both together. The pointer it was made with stays valid, as the move changes only the
        // owner.
        doc->ownedFile = std::move(file);
        read(*doc, authProc, repair);
        return doc.release();
    });
}

PDDoc PDDocOpenFromKSFile(KSFile file, PDAuthProc authProc, KSBool repair) {
    return entry([&] {
        requireArgument(file != nullptr);
        if (const PDDoc same = acquireIfOpen(KSFileGetFileSys(file), pathOf(file).get())) return same;
        // Here ownedFile is not set: the file remains the caller's, and has to stay open as long
        // as the document uses it.
        HeldDocument doc = PDDocNew(file);
        read(*doc, authProc, repair);
        // The caller takes over the reference. Until this point a raise gives it back through the
        // holder.
        return doc.release();
    });
}
