// Draws turned and slanted images. Each device pixel is the mean of the image at a grid of points within it.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/image/band.h"
#include "platform/graphics/image/sample_decoder.h"

namespace vern::graphics {

class Warper {
public:
    // Draws what `band` adds within `area`. Pixels that take rows from `settledRow` on are provisional.
    void draw(const Canvas& canvas, const Box& area, const Matrix& deviceToImage, const SampleDecoder& decoder,
              Band& band, int settledRow);

private:
    // A place in the image, in fixed point: whole numbers make every band agree on who draws which pixel.
    struct Place {
        int64_t u = 0, v = 0;
    };

    Place makeGrid(const Matrix& deviceToImage, bool mask);
    void decodeRows(const SampleDecoder& decoder, const Band& band);
    void samplePicture(Place centre, Place step, int count, const Box& held);
    void sampleMask(Place centre, Place step, int count, const Box& held);

    std::vector<Place> grid_;  // from the centre of a pixel
    std::vector<const uint8_t*> rows_;
    std::vector<uint8_t> decoded_, sampled_;
};

}  // namespace vern::graphics
