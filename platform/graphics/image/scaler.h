// Draws images whose rows stay level. Each device pixel is the mean of the area of the image that it covers, so samples
// keep their edges when enlarged and all count when reduced.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/image/band.h"
#include "platform/graphics/image/sample_decoder.h"

namespace vern::graphics {

// Device pixel p covers the image from origin + p * step to origin + (p + 1) * step.
struct ScaleAxis {
    double origin = 0, step = 0;

    bool operator==(const ScaleAxis&) const = default;
};

class Scaler {
public:
    // Draws what `band` adds within `area`. Pixels that take rows from `settledRow` on are provisional.
    void draw(const Canvas& canvas, const Box& area, const Matrix& deviceToImage, const SampleDecoder& decoder,
              Band& band, int settledRow);

private:
    // What the weights of the columns depend on. They are the same for all bands of an image.
    struct ColumnPlan {
        ScaleAxis axis;
        int deviceLeft = 0, deviceRight = 0;
        int imageLeft = 0, imageRight = 0;
        bool mask = false;

        bool operator==(const ColumnPlan&) const = default;
    };

    void planColumns(const ColumnPlan& plan);
    const uint8_t* decodedRow(const SampleDecoder& decoder, const Band& band, int y);
    const uint8_t* scaleRow(bool mask);

    ColumnPlan plan_;
    int left_ = 0, right_ = 0;               // the device columns drawn
    int firstColumn_ = 0, columnCount_ = 0;  // the image columns they take
    int planes_ = 0;                         // 0: columns are copied one for one
    std::vector<int32_t> firstTaps_;
    std::vector<uint8_t> tapWeights_;

    // The rows decoded last, each in the slot of its number modulo the number of slots.
    std::vector<int> slotRows_;
    std::vector<uint8_t> slots_;
    size_t slotSize_ = 0;

    std::vector<uint8_t> mixed_, scaled_;
};

}  // namespace vern::graphics
