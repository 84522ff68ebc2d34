// Images that are streams of their own. A few small ones are kept in memory; the rest are read whenever they are drawn.
#include "content/images/dictionary.h"
#include "content/machine.h"
#include "document/document.h"

namespace vern::content {
namespace {

constexpr uint32_t kMaxBytesKept = 32768;
constexpr size_t kMaxBlocksKept = 51;
constexpr uint32_t kMemoryToSpare = 200'000;

bool isWorthKeeping(const Machine& machine, const PDImageRec& image, const DisplayList& list) {
    if (machine.fileIsProgressive || image.dataLength > kMaxBytesKept || list.imageBlocks >= kMaxBlocksKept)
        return false;
    const uint32_t wanted = image.dataLength + kMemoryToSpare;
    if (KSMemAvail() < wanted) document::PDFreeMemory(wanted);
    return KSMemAvail() >= wanted;
}

// False if the stream cannot be read. Lack of memory merely leaves the samples where they are.
bool keepSamples(Machine& machine, PDImageRec& image) try {
    Vector<uint8_t> data(image.dataLength);
    const auto length = int32_t(data.size());
    if (OvoStreamGetData(image.stream, data.data(), length) < length) machine.tell(ContentError::ImageDataTooShort);
    image.data = std::move(data);
    return true;
} catch (const Error& error) {
    if (!error.isOutOfMemory()) tellImageError(machine, error, image.stream);
    return error.isOutOfMemory();
}

}  // namespace

Shared<PDImageRec> PDDoImageXObject(Machine& machine, OvoObj stream, DisplayList& list) {
    Shared<PDImageRec> image = makeShared<PDImageRec>();
    image->stream = stream;
    if (!readImageDictionary(machine, stream, *image)) return nullptr;
    if (isWorthKeeping(machine, *image, list) && !keepSamples(machine, *image)) return nullptr;
    list.imageBlocks += size_t(!image->data.empty()) + size_t(image->isIndexed());
    return image;
}

}  // namespace vern::content
