// Handing out the thumbnails that a document keeps.
#include <algorithm>

#include "document/page.h"
#include "document/thumbnail_list.h"
#include "objects/access.h"
#include "platform/graphics/graphics.h"
#include "support/scope.h"

using namespace vern;
using namespace vern::document;
using namespace vern::objects;

namespace {

// Finds the record before following the pointer, which may be stale.
PDThumbRec& checked(PDThumb thumb) {
    for (const PDDoc doc : openDocuments()) {
        for (const Owned<PDThumbRec>& record : doc->thumbnails->records) {
            if (record.get() == thumb) return *thumb;
        }
    }
    // A null thumb ends up here as well, which is why PDThumbRelease tests for null before it
    // calls this.
    raise(GeneralError::BadArgument);
}

// Records are matched by the page's dictionary, not by its PDPage, because a page record that
// nobody holds may be given to another page.
PDThumbRec* findRecord(const ThumbnailList& list, OvoObj page) {
    for (const Owned<PDThumbRec>& record : list.records) {
        if (identityOf(record->page) == identityOf(page)) return record.get();
    }
    return nullptr;
}

PDThumbRec* addRecord(PDDocRec& doc, OvoObj page) {
    Vector<Owned<PDThumbRec>>& records = doc.thumbnails->records;
    // A purge shortens the list, and must not do so from inside its growth.
    if (records.size() == records.capacity()) {
        // The new storage is reserved in a separate vector, so a purge set off by that allocation
        // finds the old list whole. Moving the records over then needs no further memory. Capacity
        // goes 0, 1, 3, 7; the added one is what lets an empty list grow.
        Vector<Owned<PDThumbRec>> larger;
        larger.reserve(2 * records.size() + 1);
        std::move(records.begin(), records.end(), std::back_inserter(larger));
        records.swap(larger);
    }
    records.push_back(make<PDThumbRec>());
    records.back()->doc = &doc;
    records.back()->page = page;
    return records.back().get();
}

// The page's record, held and decoded. One that was purged, or whose page has another Thumb now, is decoded again.
PDThumbRec& PDThumbAcquireRecord(PDDocRec& doc, OvoObj page, OvoObj stream) {
    PDThumbRec* record = findRecord(*doc.thumbnails, page);
    if (!record) {
        doc.thumbnails->purge(1);
        record = addRecord(doc, page);
    }
    // Counted before the decoding, which allocates, so that the record is already held if that
    // sets off a purge. If decoding raises, letGo takes the count back.
    ++record->useCount;
    ScopeExit letGo([&] { --record->useCount; });
    if (!record->image || identityOf(record->stream) != identityOf(stream)) {
        // The old image goes before the new stream is noted. Should decoding raise, the record is
        // left without an image, and the next call decodes again instead of showing the old
        // picture for the new stream.
        record->image = nullptr;
        record->stream = stream;
        record->image = make<PDThumbImage>(stream);
    }
    letGo.dismiss();
    return *record;
}

}  // namespace

PDThumb PDPageAcquireThumb(PDPage page) {
    return entry([&]() -> PDThumb {
        HeldDocument doc = hold(checked(page).doc);
        const OvoObj dict = page->dict;
        // One lasting thumbnail error silences the whole document: the call that met it raises,
        // and later calls answer null for every page.
        if (doc->errors.hasSeen(ErrorClass::Thumbnail) || isNull(dict)) return nullptr;
        const std::optional<OvoObj> stream = lookUp(dict, "Thumb"_atom);
        if (!stream) return nullptr;
        try {
            PDThumbRec& thumb = PDThumbAcquireRecord(*doc, dict, *stream);
            std::ignore = doc.release();  // The thumbnail holds it now.
            return &thumb;
        } catch (const Error& error) {
            // A transient error leaves no mark, so a later call tries again.
            if (!isTransient(error)) doc->errors.markSeen(ErrorClass::Thumbnail);
            throw;
        }
    });
}

void PDThumbRelease(PDThumb thumb) {
    entry([&] {
        if (!thumb) return;
        require(checked(thumb).useCount > 0, GeneralError::ReleasedTooOften);
        --thumb->useCount;
        // Comes last, because this may give up the document's last reference, and the thumb's
        // record belongs to the document.
        thumb->doc->release();
    });
}

void PDThumbGetSize(PDThumb thumb, uint16_t* width, uint16_t* height) {
    entry([&] {
        requireArgument(width != nullptr && height != nullptr);
        // A thumb still held can be without its image, if a later acquisition found another stream
        // and failed to decode it. The size then comes from that stream's dictionary.
        if (const auto& image = checked(thumb).image) {
            *width = uint16_t(image->bitmap().bounds.right);
            *height = uint16_t(image->bitmap().bounds.yMax);
        } else {
            const OvoObj dict = OvoStreamDict(thumb->stream);
            *width = uint16_t(OvoIntegerValue(OvoDictGet(dict, "Width"_atom)));
            *height = uint16_t(OvoIntegerValue(OvoDictGet(dict, "Height"_atom)));
        }
    });
}

int32_t PDThumbDraw(PDThumb thumb, GFPort port) {
    return entry([&] {
        // Without an image nothing is drawn and the answer is 0, before the port is even looked
        // at.
        if (!checked(thumb).image) return 0;
        requireArgument(port);
        return graphics::GFDrawImage(port, thumb->image->bitmap(), kIdentityMatrix);
    });
}

// A cube of six levels, the grays between those levels, and white for the rest.
int32_t PDThumbGetPreferredColorTable(uint8_t table[kPDThumbColorTableSize]) {
    constexpr int kWhite = 255, kCubeStep = 51, kGrayStep = 17;
    if (!table) return 0;
    uint8_t* out = table;
    for (int red = 0; red <= kWhite; red += kCubeStep) {
        for (int green = 0; green <= kWhite; green += kCubeStep) {
            for (int blue = 0; blue <= kWhite; blue += kCubeStep) {
                // Blue changes fastest, so red 51, green 0 and blue 102, at levels 1, 0 and 2,
                // form entry 36 + 0 + 2 = 38.
                for (const int level : {red, green, blue}) *out++ = uint8_t(level);
            }
        }
    }
    // Of the 16 grays from 0 to 255, the six that are multiples of 51 are already in the cube. The
    // other ten bring its 216 colors to 226, and white fills what is left of the table.
    for (int gray = 0; gray <= kWhite; gray += kGrayStep) {
        if (gray % kCubeStep != 0) out = std::fill_n(out, 3, uint8_t(gray));
    }
    std::fill(out, table + kPDThumbColorTableSize, uint8_t(kWhite));
    return 0;
}
