// Draws images band by band: places each band on the device and hands it to the scaler or the warper.
#pragma once

#include "platform/graphics/image/scaler.h"
#include "platform/graphics/image/warper.h"

namespace vern::graphics {

class ImagePainter {
public:
    // `image` is one that SampleDecoder accepts; `monitor` is null for masks and device colours.
    void draw(const Canvas& canvas, const GFImageDesc& image, const Matrix& toDevice, GFImageMode mode,
              const CalibratedSpace& space, const Monitor* monitor);

    // Something else is drawn: the next band belongs to another image.
    void interrupt() { open_ = false; }

private:
    // What the bands of one image have in common.
    struct Placement {
        Matrix toDevice;
        GFImageMode mode = GFImageMode::Plain;
        Pixmap target;
        Box view;

        bool operator==(const Placement&) const = default;
    };

    bool open_ = false;
    Placement placement_;
    Band band_;
    SampleDecoder decoder_;
    Scaler scaler_;
    Warper warper_;
};

}  // namespace vern::graphics
