// Hands out the rows of an image XObject a band at a time, so that no image has to be in memory whole.
#pragma once

#include "content/images/image.h"
#include "content/images/image_cache.h"
#include "support/streams/stream.h"

namespace vern::content {

// Some rows of an image. Bands do not overlap: the port joins them without a seam.
struct Band {
    const uint8_t* samples;
    int32_t firstRow;
    int32_t rowCount;
};

class PDImageSource {
public:
    struct Options {
        uint32_t document;  // its serial number
        size_t bandBytes;   // a wish: a band is never less than `rowMultiple` rows
        int32_t rowMultiple;
        bool useCache;
    };

    // `image` must outlive the source.
    PDImageSource(const PDImageRec& image, const Options& options);
    ~PDImageSource();
    PDImageSource(const PDImageSource&) = delete;

    // The next band, good until the following call. When the data runs short it has the whole rows that were there.
    Band readRows();
    bool isFinished() const { return nextRow_ == image_.height || ranShort_; }
    bool ranShort() const { return ranShort_; }

private:
    void allocateBand(int32_t rowMultiple);

    const PDImageRec& image_;
    int32_t bandRows_;
    int32_t nextRow_ = 0;
    bool ranShort_ = false;
    OwnedStream stream_;  // null when the cache has it all

    // The rows go to one of these.
    Shared<PDImageCache::Entry> cached_;
    Block<uint8_t[]> band_;
};

}  // namespace vern::content
