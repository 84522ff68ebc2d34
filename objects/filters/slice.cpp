#include "objects/filters/slice.h"

#include <algorithm>

#include "objects/file/scanning.h"
#include "support/arithmetic.h"
#include "support/bytes.h"

namespace vern::objects {
namespace {

class Slice final : public KSStmRec {
public:
    Slice(int32_t length, KSStm base, int32_t start)
        : base_(base), position_(start), left_(length < 0 ? SIZE_MAX : size_t(length)) {}

private:
    Bytes fill() override {
        if (left_ == 0) return {};
        if (position_ < 0) return take();

        const auto restore = keepPosition(base_);
        base_->seek(position_);
        const Bytes bytes = take();
        position_ = saturatingAdd(position_, int32_t(bytes.size()));
        return bytes;
    }

    // No more than the base has at hand: a decoder may not need what follows, and that may not have arrived.
    Bytes take() {
        const Bytes available = base_->available();
        const size_t count = std::min({available.size(), left_, sizeof buffer_});
        std::copy_n(available.data(), count, buffer_);
        base_->consume(count);
        left_ = count == 0 ? 0 : left_ - count;
        return {buffer_, count};
    }

    KSStm base_;
    int32_t position_;
    size_t left_;
    uint8_t buffer_[4096];
};

}  // namespace

KSStm OvoStmOpenSlice(int32_t length, KSStm base, int32_t start) {
    return raisingNoMemory([&] { return newStream<Slice>(length, base, start); });
}

}  // namespace vern::objects
