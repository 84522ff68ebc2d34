// Puts the bands of one image on the port, under the matrix that the port has when the painter is made.
#pragma once

#include "content/images/decode.h"
#include "content/images/image_source.h"

namespace vern::content {

class BandPainter {
public:
    // `image` must outlive the painter.
    BandPainter(const Machine& machine, const PDImageRec& image);
    BandPainter(const BandPainter&) = delete;

    // Paints the rows of one band where they fall in the image.
    void draw(Machine& machine, const Band& band);

private:
    void describeLookup();
    void prepareColor(Machine& machine) const;
    bool PDImageDrawReduced(GFPort port, const Band& band);
    void put(GFPort port, GFImageDesc description, const Band& band, int32_t factor) const;

    const PDImageRec& image_;
    graphics::GFImageMode mode_ = graphics::GFImageMode::Plain;
    GFImageDesc description_;  // all but the rows; it points to the next two
    DecodeArray decode_;
    LookupBuffer lookup_;

    int32_t reduction_ = 1;
    Vector<uint8_t> reduced_;
};

}  // namespace vern::content
