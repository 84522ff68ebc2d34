// The life of a document's record, and what can be asked of it.
#include "document/document.h"

#include <algorithm>

#include "document/linear/linearization.h"
#include "document/model.h"
#include "document/page_list.h"
#include "document/page_tree.h"
#include "document/security/security.h"
#include "document/thumbnail_list.h"
#include "document/upcalls.h"
#include "objects/access.h"
#include "support/files/errors.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

// Outlives a shutdown, since a host may still compare numbers from before it.
constinit uint32_t lastSerialNumber = 0;

// A host may set kPDDocRequiresFullSave but not clear it. Bits outside these masks are not stored
// when a host passes them.
constexpr uint32_t kClearableFlags = kPDDocDeleteOnClose | kPDDocHostFlag1 | kPDDocHostFlag2;
constexpr uint32_t kSettableFlags = kClearableFlags | kPDDocRequiresFullSave;

// By PDPageMode.
constexpr KSAtom kPageModeNames[] = {KSAtomNull, "UseNone"_atom, "UseThumbs"_atom, "UseOutlines"_atom,
                                     "FullScreen"_atom};

}  // namespace

PDDocRec::PDDocRec(KSFile source) : file(source), serialNumber(++lastSerialNumber) {
    PDGlobals& model = globals();
    objects_.reset(OvoNewDoc(isSlow(file)));
    // documentOf reads this back to get from an object to its document.
    OvoDocSetClientData(objects(), this);
    security = make<Security>(*this);
    pageTree = make<PageTree>(*this);
    thumbnails = make<ThumbnailList>();
    pages = make<PageList>(*this);
    // Comes last: if making a part raises, the destructor does not run, and nothing would take the
    // pointer out of the list again.
    model.documents.push_back(this);
}

PDDocRec::~PDDocRec() {
    // The layers above may still call on the document while they let go of it.
    vern::content::documentWillClose(this);
    // These go in the reverse of their declared order, while the document is still in the list, so
    // that checked() accepts it if they call on it as they go.
    words.reset();
    pages.reset();
    resources.reset();
    fonts.reset();
    std::erase(globals().documents, this);
    // The members are destroyed after this body, so the deleter must learn here whether to remove
    // the file. `ownedFile` outlives the stream and the objects, which are declared after it.
    ownedFile.get_deleter().remove = (flags & kPDDocDeleteOnClose) != 0;
}

void PDDocRec::release() {
    if (--useCount_ == 0) close();
}

void PDDocRec::close() {
    // The destructor lets other layers give back what they hold, which can bring the count to zero
    // a second time. closing_ is then already true, and the record is not destroyed twice.
    if (!std::exchange(closing_, true)) Destroy()(this);
}

int32_t PDDocRec::pageCount() { return pageTree->count(); }

void PDDocRec::requirePermission(PDPerms perms) const {
    require((security->permissions() & perms) == perms, DocError::NotPermitted);
}

namespace vern::document {

PDDocRec& checked(PDDoc doc) {
    // The pointer is compared with the open documents before it is followed, so one that is not in
    // the list is refused without being read.
    const auto open = openDocuments();
    requireArgument(std::find(open.begin(), open.end(), doc) != open.end());
    return *doc;
}

PDDocRec& documentOf(OvoObj obj) {
    const OvoDoc objects = OvoObjGetDoc(obj);
    requireArgument(objects != nullptr);
    return checked(static_cast<PDDoc>(OvoDocGetClientData(objects)));
}

PageRange PDDocNormalizePageRange(PDDocRec& doc, int32_t first, int32_t last) {
    const int32_t count = doc.pageCount();
    // `last` is settled first, while `first` still holds kPDAllPages. With 10 pages, kPDAllPages
    // gives {0, 9} whatever `last` is, and 3 with kPDLastPage gives {3, 9}. In a document without
    // pages `last` becomes -1, which the check refuses.
    if (first == kPDAllPages || last == kPDLastPage) last = count - 1;
    if (first == kPDAllPages) first = 0;
    requireArgument(0 <= first && first <= last && last < count);
    return {first, last};
}

OwnedPath pathOf(KSFile file) {
    OwnedPath path(KSFileAcquirePathName(file), {KSFileGetFileSys(file)});
    require(path != nullptr, GeneralError::Exhausted);
    return path;
}

bool isSlow(KSFile file) { return (KSFileGetFlags(file) & KSFileFlagsProgressive) != 0; }

bool isTransient(Error error) {
    return error.is(FileError::Busy, FileError::TimedOut, FileError::Aborted) || error.isOutOfMemory();
}

}  // namespace vern::document

int32_t PDDocAcquire(PDDoc doc) {
    return entry([&] { return checked(doc).acquire(); });
}

void PDDocRelease(PDDoc doc) {
    if (doc) entry([&] { checked(doc).release(); });
}

void PDDocClose(PDDoc doc) { PDDocRelease(doc); }

OvoDoc PDDocGetOvoDoc(PDDoc doc) {
    return entry([&] { return checked(doc).objects(); });
}

KSFile PDDocGetFile(PDDoc doc) {
    return entry([&] { return checked(doc).file; });
}

uint32_t PDDocGetSerialNum(PDDoc doc) {
    return entry([&] { return checked(doc).serialNumber; });
}

int32_t PDDocGetNumPages(PDDoc doc) {
    return entry([&] { return checked(doc).pageCount(); });
}

void PDDocGetVersion(PDDoc doc, uint16_t* major, uint16_t* minor) {
    entry([&] { OvoDocGetVersion(checked(doc).objects(), major, minor); });
}

int32_t PDDocGetNumIncrementalSaves(PDDoc doc) {
    return entry([&] { return OvoDocGetAddendaCount(checked(doc).objects()); });
}

int32_t PDDocGetFileName(PDDoc doc, char* buffer, int32_t size) {
    return entry([&] {
        const KSFile file = checked(doc).file;
        char name[256] = {};
        KSFileSysGetNameFromPath(KSFileGetFileSys(file), pathOf(file).get(), name, sizeof name);
        name[sizeof name - 1] = '\0';
        return copyToBuffer(name, buffer, size);
    });
}

int32_t PDDocGetInfo(PDDoc doc, const char* key, char* buffer, int32_t size) {
    return entry([&] { return PDGetInfo(OvoDocGetInfoDict(checked(doc).objects()), key, buffer, size); });
}

int32_t PDDocGetID(PDDoc doc, int32_t element, uint8_t* buffer, int32_t size) {
    return entry([&] {
        requireArgument(element >= 0 && (!buffer || size > 0));
        const Bytes id = checked(doc).identifier(element);
        // Copies at most `size` bytes but answers the full length, which a host can learn first
        // with a null buffer. For an ID of 16 bytes and a size of 8, 8 are copied and 16 is
        // answered.
        if (buffer) std::copy_n(id.begin(), std::min(id.size(), size_t(size)), buffer);
        return int32_t(id.size());
    });
}

Bytes PDDocRec::identifier(int32_t element) const {
    // The object system gives the second element first.
    uint8_t* bytes[2] = {};
    uint32_t lengths[2] = {};
    // An element above 1 is stopped here, before it could index past the arrays; PDDocGetID has
    // already refused negative ones.
    if (element > 1 || !OvoDocGetID(objects(), &bytes[1], &bytes[0], &lengths[1], &lengths[0])) return {};
    return {bytes[element], lengths[element]};
}

uint32_t PDDocGetFlags(PDDoc doc) {
    return entry([&] {
        uint32_t flags = checked(doc).flags;
        // The object system keeps the changed state, so it is added to the answer only, not to the
        // stored flags.
        if (OvoDocIsDirty(doc->objects())) flags |= kPDDocNeedsSave | kPDDocIsModified;
        if (OvoDocWasRebuilt(doc->objects())) flags |= kPDDocWasRepaired;
        return flags;
    });
}

void PDDocSetFlags(PDDoc doc, uint32_t flags) {
    entry([&] {
        checked(doc).flags |= flags & kSettableFlags;
        // kPDDocNeedsSave is not in kSettableFlags and is kept only as the dirty mark, while
        // kPDDocRequiresFullSave is stored and marks the document dirty as well.
        if (flags & (kPDDocNeedsSave | kPDDocRequiresFullSave)) OvoDocSetDirty(doc->objects(), true);
    });
}

void PDDocClearFlags(PDDoc doc, uint32_t flags) {
    entry([&] {
        checked(doc).flags &= ~(flags & kClearableFlags);
        if (flags & kPDDocNeedsSave) OvoDocSetDirty(doc->objects(), false);
    });
}

PDPageMode PDDocGetPageMode(PDDoc doc) {
    return entry([&]() -> PDPageMode {
        const OvoObj name = OvoDictGet(checked(doc).catalog, "PageMode"_atom);
        // Starts after kPDDontCare, whose place in the table holds no name. A missing or unknown
        // PageMode runs through the loop and gives kPDDontCare.
        for (PDPageMode mode = kPDUseNone; mode <= kPDFullScreen; ++mode) {
            if (isName(name, kPageModeNames[mode])) return mode;
        }
        return kPDDontCare;
    });
}

void PDDocSetPageMode(PDDoc doc, PDPageMode mode) {
    entry([&] {
        checked(doc).requirePermission(kPDPermEdit);
        // A mode beyond the table is ignored without an error, and one already in force leaves the
        // catalog untouched.
        if (mode > kPDFullScreen || mode == PDDocGetPageMode(doc)) return;
        if (mode == kPDDontCare) return OvoDictRemove(doc->catalog, "PageMode"_atom);
        OvoDictPut(doc->catalog, "PageMode"_atom, directName(kPageModeNames[mode]));
    });
}

PDAction PDDocGetOpenAction(PDDoc doc) {
    return entry([&] { return OvoDictGet(checked(doc).catalog, "OpenAction"_atom); });
}

void PDDocSetOpenAction(PDDoc doc, PDAction action) {
    entry([&] {
        checked(doc).requirePermission(kPDPermEdit);
        if (isNull(action)) return OvoDictRemove(doc->catalog, "OpenAction"_atom);
        OvoDictPut(doc->catalog, "OpenAction"_atom, action);
    });
}
