/*
 * Reads an image's rows in bands, straight into a cache entry if there is one, else into a buffer
 * that each band overwrites. No stream is opened when the cache has the complete samples. An entry
 * becomes complete once its last row is in; failing that, the destructor removes it.
 */
#include "content/images/image_source.h"

#include <algorithm>

namespace vern::content {
namespace {

// Rounds down, but never below one multiple: for a multiple of 12, 1966 rows become 1956, and 5
// become 12.
int32_t roundedRows(size_t rows, int32_t multiple) { return std::max(int32_t(rows) / multiple, 1) * multiple; }

}  // namespace

PDImageSource::PDImageSource(const PDImageRec& image, const Options& options)
    : image_(image), bandRows_(roundedRows(options.bandBytes / image.rowBytes, options.rowMultiple)) {
    PDImageCache* const cache = options.useCache ? PDImageCache::instance() : nullptr;
    const PDImageCache::Key key{options.document, objects::identityOf(image.stream), image.dataLength};
    if (cache) cached_ = cache->lookUp(key);
    if (cached_) return;

    // Comes before the insert: if opening raised after it, no destructor would run to remove the
    // incomplete entry.
    stream_ = OwnedStream(OvoStreamOpenStm(image.stream, OvoOpenFiltered));
    if (cache) cached_ = cache->insert(key);
    if (!cached_) allocateBand(options.rowMultiple);
}

PDImageSource::~PDImageSource() {
    if (cached_ && !cached_->complete && PDImageCache::instance()) PDImageCache::instance()->remove(*cached_);
    stream_.close();
    caught([&] { OvoObjUnloadTree(image_.stream); });
}

// Makes do with fewer rows when memory is short.
void PDImageSource::allocateBand(int32_t rowMultiple) {
    // Halves the band until memory is found, and raises once a single multiple fails.
    for (;; bandRows_ = roundedRows(size_t(bandRows_ / 2), rowMultiple)) {
        const auto rows = size_t(std::min<int32_t>(bandRows_, image_.height));
        band_.reset(static_cast<uint8_t*>(KSmalloc(rows * image_.rowBytes)));
        if (band_) return;
        require(bandRows_ > rowMultiple, GeneralError::Exhausted);
    }
}

Band PDImageSource::readRows() {
    const size_t rowBytes = image_.rowBytes;
    uint8_t* const samples = cached_ ? cached_->samples.get() + size_t(nextRow_) * rowBytes : band_.get();
    Band band{samples, nextRow_, std::min(bandRows_, image_.height - nextRow_)};
    if (stream_) {
        // The division drops a partial row at the end.
        const auto arrived = int32_t(stream_->read(samples, size_t(band.rowCount) * rowBytes) / rowBytes);
        ranShort_ = arrived < band.rowCount;
        band.rowCount = arrived;
    }
    nextRow_ += band.rowCount;
    if (cached_ && nextRow_ == image_.height) cached_->complete = true;
    return band;
}

}  // namespace vern::content
