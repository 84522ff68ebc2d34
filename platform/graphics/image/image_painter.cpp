#include "platform/graphics/image/image_painter.h"

#include <utility>

namespace vern::graphics {
namespace {

// At one sample a pixel, whole pixels keep a bitmap sharp and make drawing it a copy.
void snapToPixels(double& scale, double& offset) {
    constexpr double kNearly = 1e-5;
    if (std::abs(std::abs(scale) - 1) > kNearly) return;
    scale = std::copysign(1.0, scale);
    offset = std::floor(offset + 0.5);
}

// Stretches one axis of an image, about its middle, until its samples [begin, end) span a pixel: else a rule could fall
// between the centres of pixels, or fade away. `step` is what one sample adds on the device. True when it was needed.
bool widenToOnePixel(Point& step, Point& origin, int begin, int end) {
    const double extent = step.length() * (end - begin);
    if (!(extent > 0 && extent < 1)) return false;
    const Point wider = step * (1 / extent);
    origin = origin + (step - wider) * ((begin + end) / 2.0);
    step = wider;
    return true;
}

// Adjusts the matrix for the image as far as it has come. True when more rows would have it adjusted otherwise.
bool fitToPixels(Matrix& m, const Box& image) {
    if (m.b == 0 && m.c == 0) {
        snapToPixels(m.a, m.h);
        snapToPixels(m.d, m.v);
    }
    Point across{m.a, m.b}, down{m.c, m.d}, origin{m.h, m.v};
    widenToOnePixel(across, origin, image.left, image.right);
    const bool widened = widenToOnePixel(down, origin, image.top, image.bottom);
    m = {across.x, across.y, down.x, down.y, origin.x, origin.y};
    return widened;
}

// The pixels of `within` that some part of an image touches.
Box pixelsOf(const Box& part, const Matrix& toDevice, const Box& within) {
    Extent extent;
    for (const double x : {part.left, part.right})
        for (const double y : {part.top, part.bottom}) extent.add(toDevice.apply({x, y}));
    return extent.pixels(within);
}

}  // namespace

void ImagePainter::draw(const Canvas& canvas, const GFImageDesc& image, const Matrix& toDevice, GFImageMode mode,
                        const CalibratedSpace& space, const Monitor* monitor) {
    const Placement placement{toDevice, mode, canvas.target(), canvas.box()};
    if (std::exchange(open_, false) && placement == placement_ && band_.isContinuedBy(image))
        band_.advance(image, canvas.target());
    else
        band_.start(image);
    placement_ = placement;

    const Box& bounds = band_.bounds();
    Matrix fitted = toDevice;
    const int settledRow = fitToPixels(fitted, bounds) ? kBeforeAllRows : bounds.bottom;
    if (!std::isnormal(fitted.determinant())) return;
    const Matrix toImage = fitted.inverse();

    const int firstNewRow = std::max(bounds.top, band_.settledRow() - 1);
    const Box area = pixelsOf({bounds.left, firstNewRow, bounds.right, bounds.bottom}, fitted, canvas.box());
    if (!area.empty()) {
        if (mode == GFImageMode::Mask)
            decoder_.prepareMask(image);
        else
            decoder_.preparePicture(image, space, monitor);

        if (fitted.b == 0 && fitted.c == 0)
            scaler_.draw(canvas, area, toImage, decoder_, band_, settledRow);
        else
            warper_.draw(canvas, area, toImage, decoder_, band_, settledRow);
    }

    const double rowsPerPixel = bounded(std::abs(toImage.b) + std::abs(toImage.d), 0, kMaxFootprint);
    band_.finish(static_cast<int>(rowsPerPixel) + 2, settledRow);
    open_ = true;
}

}  // namespace vern::graphics
