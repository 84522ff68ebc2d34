// Images that stand in the content stream: BI, a dictionary, ID, the samples, EI.
#include <algorithm>

#include "content/images/dictionary.h"
#include "content/machine.h"
#include "document/document.h"
#include "objects/access.h"
#include "objects/filters/filters.h"
#include "objects/lexer.h"
#include "support/streams/stream.h"

namespace vern::content {
namespace {

using namespace objects;

// Samples up to this size do not count as one of their list's blocks.
constexpr size_t kSmallImageBytes = 8192;
// A dictionary may claim any size, so room beyond this is made only as the samples turn up.
constexpr size_t kTrustedBytes = size_t(64) << 10;
constexpr int kDeepestLevel = 10;

// What a reference leads to belongs to the document, and stays.
void destroyOwnParts(OvoObj obj, int level = 0) {
    if (!isDirectComposite(obj)) return;
    if (level < kDeepestLevel && isDict(obj)) {
        for (const DictPair entry : pairs(obj)) destroyOwnParts(entry.value, level + 1);
    } else if (level < kDeepestLevel && isArray(obj)) {
        for (const OvoObj element : elements(obj)) destroyOwnParts(element, level + 1);
    }
    OvoObjDestroy(obj);
}

// Without room the image does without its samples.
bool tryToResize(Machine& machine, Vector<uint8_t>& data, size_t size) {
    const KSErrorCode failure = caught([&] {
        data.reserve(size);
        data.resize(size);
    });
    if (failure == 0) return true;
    data = Vector<uint8_t>();
    machine.tell(failure);
    return false;
}

// Answers how many bytes were there.
size_t keepSamples(Machine& machine, KSStmRec& source, PDImageRec& image) {
    const size_t length = image.dataLength;
    Vector<uint8_t>& data = image.data;
    size_t count = 0;
    while (count == data.size() && count < length) {
        if (!tryToResize(machine, data, std::min(length, std::max(2 * count, kTrustedBytes))))
            return count + source.skip(length - count);
        count += source.read(data.data() + count, data.size() - count);
    }
    if (length - count > kMaxMissingBytes)
        data = Vector<uint8_t>();
    else
        tryToResize(machine, data, length);
    return count;
}

void PDInlineImageReadData(Machine& machine, KSStm content, OvoObj dict, PDImageRec& image, bool skip) try {
    content->get();  // the white space after ID
    const OwnedStream chain(OvoStmBuildFilterChain(dict, kNull, true, content), content);
    if (skip)
        chain->skip(image.dataLength);
    else if (keepSamples(machine, *chain, image) < image.dataLength)
        machine.tell(ContentError::ImageDataTooShort);

    // Past the end marker of each filter. `detach` would do so too, but lose the news that the file is busy.
    for (KSStm filter = chain.get(); filter != content; filter = filter->next()) filter->skip(SIZE_MAX);
} catch (const Error& error) {
    // The page stops here, and its log says what the image lacks, as for an image that is not inline.
    if (error.is(ObjectError::UnknownFilter, ObjectError::BadJpeg)) tellImageError(machine, error, dict);
    raise(imageErrorCode(error));
}

bool nextIsEI(KSStm content) {
    OvoToken token;
    OvoLexGetToken(
        content, true, [](OvoToken*, void*) { raise(SyntaxError::StringTooLong); }, nullptr, &token);
    return token.is("EI");
}

void readInlineImage(Machine& machine, KSStm content, PDImageRec& image, bool skip) {
    const OvoObj dict = OvoReadImageDict(machine.doc->objects(), content);
    const ScopeExit destroy([&] { destroyOwnParts(dict); });
    require(readImageDictionary(machine, dict, image), ContentError::BadImage);
    PDInlineImageReadData(machine, content, dict, image, skip);

    // Producers pad the samples, so one stray token is forgiven.
    bool ended = nextIsEI(content);
    if (!ended) ended = nextIsEI(content);
    if (!ended) machine.syntaxError(ContentError::MissingEI);
}

}  // namespace

Shared<PDImageRec> PDOpBI(Machine& machine, KSStm content, DisplayList& list) {
    Shared<PDImageRec> image = makeShared<PDImageRec>();
    readInlineImage(machine, content, *image, /*skip=*/false);
    list.imageBlocks += size_t(image->data.size() > kSmallImageBytes) + size_t(image->isIndexed());
    return image;
}

void PDInlineImageSkip(Machine& machine, KSStm content) {
    PDImageRec image;
    readInlineImage(machine, content, image, /*skip=*/true);
}

}  // namespace vern::content
