#include "objects/filters/slice.h"

#include <algorithm>

#include "objects/file/scanning.h"
#include "support/arithmetic.h"
#include "support/bytes.h"

namespace vern::objects {
namespace {

constexpr std::string_view kEndKeyword = "endstream";

class Slice final : public KSStmRec {
public:
    Slice(int32_t length, KSStm base, int32_t start, SliceEnd end)
        : base_(base), position_(start), left_(length < 0 ? SIZE_MAX : size_t(length)), end_(end) {}

private:
    Bytes fill() override {
        if (left_ == 0 && end_ == SliceEnd::WhereConfirmed) readOnUnlessConfirmed();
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

    // Asked only once the length is used up, so that data which ends before it costs nothing.
    void readOnUnlessConfirmed() {
        end_ = SliceEnd::AtLength;
        if (!endsHere()) left_ = SIZE_MAX;
    }

    // Whether the keyword follows, after white space.
    bool endsHere() {
        const auto restore = keepPosition(base_);
        if (position_ >= 0) base_->seek(position_);
        while (isWhiteSpace(base_->peek())) base_->consume(1);
        for (const char byte : kEndKeyword) {
            if (base_->get() != uint8_t(byte)) return false;
        }
        const int after = base_->peek();
        return after == kEnd || !isRegular(uint8_t(after));
    }

    KSStm base_;
    int32_t position_;
    size_t left_;
    SliceEnd end_;
    uint8_t buffer_[4096];
};

}  // namespace

KSStm OvoStmOpenSlice(int32_t length, KSStm base, int32_t start, SliceEnd end) {
    return raisingNoMemory([&] { return newStream<Slice>(length, base, start, end); });
}

}  // namespace vern::objects
