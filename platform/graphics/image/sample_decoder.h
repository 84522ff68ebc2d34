// Turns rows of an image's samples into RGB, or those of a mask into coverage.
#pragma once

#include "platform/graphics/color.h"

namespace vern::graphics {

class SampleDecoder {
public:
    // decode() may write this many bytes past its output.
    static constexpr int kSlack = 8;

    // Whether the descriptor's format is known and its rows hold its columns.
    static bool accepts(const GFImageDesc& image, GFImageMode mode);

    // Each takes an accepted descriptor. `monitor` is null for device colours, and must outlive the decoding.
    void prepareMask(const GFImageDesc& image);
    void preparePicture(const GFImageDesc& image, const CalibratedSpace& space, const Monitor* monitor);

    bool isMask() const { return method_ == Method::Mask; }
    int bytesPerPixel() const { return isMask() ? 1 : kRgbBytes; }

    // Whether decode() answers the row itself and leaves `out` alone.
    bool isVerbatim() const { return method_ == Method::Verbatim; }

    // The pixels [first, first + count) of a row, in `out` unless the row is RGB already.
    const uint8_t* decode(const uint8_t* row, int first, int count, uint8_t* out) const;

private:
    enum class Method { Mask, Verbatim, Palette, DeviceComponents, CalibratedComponents };

    // What a component's samples stand for: low + sample * step.
    struct Ramp {
        double low = 0, step = 0;
        double at(unsigned sample) const { return low + sample * step; }
    };

    Ramp naturalRamp(int component, unsigned maxSample) const;
    Rgb toRgb(const Components& color) const;
    Rgb lookUp(const GFImageDesc& image, double index) const;
    void makePalette(const GFImageDesc& image);

    void decodeMask(const uint8_t* row, int first, int count, uint8_t* out) const;
    template <int kBits>
    void decodePalette(const uint8_t* row, int first, int count, uint8_t* out) const;
    void decodeComponents(const uint8_t* row, int first, int count, uint8_t* out) const;

    Method method_ = Method::Mask;
    uint32_t kind_ = kGFGray;
    int bits_ = 1;  // of one sample
    bool paintsZeros_ = true;
    CalibratedSpace space_;
    const Monitor* monitor_ = nullptr;
    std::array<Ramp, 4> ramps_;
    // By sample: a palette's red, green and blue, or the level of each component.
    std::array<std::array<uint8_t, 4>, 256> table_;
};

}  // namespace vern::graphics
