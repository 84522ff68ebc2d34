#pragma once

#include <array>

#include "objects/filters/filters.h"
#include "support/bytes.h"

namespace vern::objects {

// TIFF's horizontal differencing, Predictor 2. Any other predictor, and any odd sample size, leaves the data alone.
// Rows may be cut into pieces anywhere.
class Predictor {
public:
    explicit Predictor(const LZWParams& params);

    void decode(MutableBytes bytes) { apply<true>(bytes); }
    void encode(MutableBytes bytes) { apply<false>(bytes); }

private:
    template <bool decoding>
    void apply(MutableBytes bytes);

    int bits_ = 0;  // 0 when there is nothing to do
    int colors_;
    int samplesPerRow_ = 0;
    int sample_ = 0;
    int color_ = 0;
    std::array<uint8_t, 4> previous_ = {};
};

}  // namespace vern::objects
