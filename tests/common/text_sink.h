#pragma once

#include <string>

#include "support/streams/stream.h"

namespace vern::test {

// A stream that writes to a string.
class TextSink {
public:
    TextSink() = default;
    TextSink(const TextSink&) = delete;

    KSStm stream() const { return stream_.get(); }

    // What has been written since the last call.
    std::string take() {
        stream_->flush();
        return std::exchange(text_, {});
    }

    bool broken = false;  // takes nothing

private:
    static int32_t append(const char* bytes, int32_t size, void* sink) {
        TextSink& self = *static_cast<TextSink*>(sink);
        if (!self.broken) self.text_.append(bytes, size_t(size));
        return self.broken ? 0 : size;
    }

    std::string text_;
    OwnedStream stream_{KSProcStmWrOpen(append, this)};
};

}  // namespace vern::test
