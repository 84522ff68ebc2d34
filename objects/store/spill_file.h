// A document's temporary file. It has no index: the entry tables know where everything in it is.
#pragma once

#include <vern/objects.h>

#include "support/files/files.h"
#include "support/function_ref.h"
#include "support/streams/stream.h"

namespace vern::objects {

class SpillFile {
public:
    static constexpr int32_t kNowhere = -1;

    explicit SpillFile(OvoTempPathProc tempPathProc);

    KSFile file() const { return file_.get(); }

    // Object texts and stream data are appended and never change, so one shared reader serves them all.
    struct Extent {
        int32_t start;
        int32_t length;
    };
    Extent append(FunctionRef<void(KSStm)> write);
    KSStm reader() const { return reader_.get(); }

    // While this holds, nothing else can be given a place in the file.
    bool appending() const { return appending_; }

    // The image of an entry page is rewritten in place; one that is kNowhere gets a place. Neither allocates.
    int32_t writeImage(int32_t position, const void* image, size_t size);
    void readImage(int32_t position, void* image, size_t size);

private:
    OwnedFile file_;
    OwnedStream reader_;
    bool appending_ = false;
};

}  // namespace vern::objects
