// The thumbnails that a document keeps, as far as giving them back is concerned.
#pragma once

#include <vern/types.h>

#include "document/navigation/thumb_image.h"
#include "support/memory/containers.h"

struct PDThumbRec {
    PDDoc doc = nullptr;
    OvoObj page{};                                    // the dictionary of the page that it shows
    OvoObj stream{};                                  // that page's Thumb when it was decoded
    vern::Owned<vern::document::PDThumbImage> image;  // null once purged
    int32_t useCount = 0;
};

namespace vern::document {

class ThumbnailList {
public:
    // Frees the images of unused thumbnails, newest first, until only `keep` records are left. Records go only from
    // the end of the list. True if anything was freed.
    bool purge(size_t keep = 0);

    Vector<Owned<PDThumbRec>> records;  // oldest first
};

}  // namespace vern::document
