// The operand stack of a charstring. Overflow and underflow fail the glyph.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fontengine/raster/wide.h"
#include "fontengine/results.h"

namespace vern::fontengine {

// Fails the glyph unless its program keeps a rule.
inline void require(bool wellFormed) {
    if (!wellFormed) fail(Result::Failed);
}

class OperandStack {
public:
    static constexpr int kCapacity = 24;

    int size() const { return size_; }
    void clear() { size_ = 0; }

    void push(Wide value) {
        require(size_ < kCapacity);
        unscaled_[size_] = false;
        values_[size_++] = narrow(value);
    }

    // An integer too large for a Fixed stays unscaled; a program follows it with `div`.
    void pushInteger(int32_t value) {
        constexpr int32_t kLargestScaled = 32000;
        const bool large = absolute(value) > kLargestScaled;
        push(large ? value : widen(value));
        unscaled_[size_ - 1] = large;
    }

    Wide pop() {
        require(size_ > 0);
        return values_[--size_];
    }

    int32_t popInteger() { return pixelAt(pop()); }

    // The topmost operands, deepest first.
    std::span<Fixed> top(int32_t count) {
        require(count >= 0 && count <= size_);
        return {values_.data() + size_ - count, static_cast<size_t>(count)};
    }

    // Removes them; they can be read until the next push.
    std::span<Fixed> popMany(int32_t count) {
        const std::span<Fixed> operands = top(count);
        size_ -= count;
        return operands;
    }

    // The operands of an operator that reads from the bottom and leaves the stack empty.
    template <int Count>
    std::array<Wide, Count> take() {
        require(size_ >= Count);
        std::array<Wide, Count> operands;
        for (int i = 0; i < Count; ++i) operands[i] = values_[i];
        size_ = 0;
        return operands;
    }

    // `div`, the one operator that knows about unscaled integers.
    void divide() {
        Wide divisor = pop(), dividend = pop();
        if (unscaled_[size_] && !unscaled_[size_ + 1]) divisor = pixelAt(divisor);
        if (!unscaled_[size_] && unscaled_[size_ + 1]) dividend = pixelAt(dividend);
        push(over(dividend, divisor));
    }

private:
    std::array<Fixed, kCapacity> values_{};
    std::array<bool, kCapacity> unscaled_{};
    int size_ = 0;
};

}  // namespace vern::fontengine
