/*
 * Turns samples into differences from the sample of the same color to their left, or back, in
 * place, and remembers the position in the row and the last value of each color between calls.
 */
#include "objects/filters/predictor.h"

#include <bit>

#include "objects/errors.h"

namespace vern::objects {

Predictor::Predictor(const LZWParams& params) : colors_(params.colors) {
    constexpr uint16_t kHorizontalDifferencing = 2;
    if (params.predictor != kHorizontalDifferencing) return;
    require(colors_ >= 1 && colors_ <= int(previous_.size()) && params.columns > 0, ObjectError::BadFilterParameters);
    samplesPerRow_ = params.columns * colors_;
    // For sizes other than 1, 2, 4 and 8, bits_ stays 0 and apply does nothing.
    if (std::has_single_bit(params.bitsPerComponent) && params.bitsPerComponent <= 8) bits_ = params.bitsPerComponent;
}

template <bool decoding>
void Predictor::apply(MutableBytes bytes) {
    if (bits_ == 0) return;
    const unsigned mask = (1U << bits_) - 1;
    for (uint8_t& byte : bytes) {
        for (int shift = 8 - bits_; shift >= 0; shift -= bits_) {
            const unsigned given = byte >> shift & mask;
            // Sums wrap within the sample: at 8 bits, 250 and 10 give 4. Either way, previous_
            // keeps the undifferenced value.
            const unsigned result = (decoding ? given + previous_[color_] : given - previous_[color_]) & mask;
            previous_[color_] = decoding ? result : given;
            // Replaces just this sample's bits and leaves its neighbors in the byte alone.
            byte ^= (given ^ result) << shift;

            if (++color_ == colors_) color_ = 0;
            if (++sample_ == samplesPerRow_) {
                sample_ = 0;
                previous_ = {};
                break;  // The next row starts with the next byte.
            }
        }
    }
}

template void Predictor::apply<true>(MutableBytes);
template void Predictor::apply<false>(MutableBytes);

}  // namespace vern::objects
