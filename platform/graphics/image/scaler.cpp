/*
 * Scales an upright image by averaging: a device pixel takes the samples under its footprint,
 * weighted by how much of it they cover. draw() reuses the column plan while the geometry stays
 * the same; for a device row it decodes the image rows beneath, mixes them into one and scales
 * that across. Decoded rows stay in slots, since neighbouring device rows can share them.
 */
#include "platform/graphics/image/scaler.h"

#include <bit>

namespace vern::graphics {
namespace {

// A footprint of 64 samples that starts inside one touches 65, as from 0.5 to 64.5.
constexpr int kMaxTaps = kMaxFootprint + 1;

// The stretch of the image under one device pixel, along one axis.
struct Footprint {
    double low, high;

    double centre() const { return (low + high) / 2; }
};

// The lower limit keeps the weights from dividing by zero; beyond the upper one, samples between
// footprints are passed over.
double footprintSize(const ScaleAxis& axis) {
    constexpr double kLeast = 1e-6;
    return bounded(std::abs(axis.step), kLeast, kMaxFootprint);
}

Footprint footprintOf(const ScaleAxis& axis, int pixel) {
    const double centre = axis.origin + (pixel + 0.5) * axis.step, half = footprintSize(axis) / 2;
    return {centre - half, centre + half};
}

// A mask fades out at its edges. A picture ends sharply, at the centres of pixels, so that tiles meet without a seam.
bool isDrawn(const Footprint& footprint, int begin, int end, bool mask) {
    return mask ? footprint.high > begin && footprint.low < end
                : footprint.centre() >= begin && footprint.centre() < end;
}

// The samples under a footprint, and how much of it each covers.
struct Taps {
    int first;
    int count = 0;
    uint8_t weights[kMaxTaps + 1];

    // Only the samples [begin, end) exist.
    Taps(const Footprint& footprint, int begin, int end, bool mask) {
        const double low = bounded(footprint.low, begin, end), high = bounded(footprint.high, begin, end);
        first = std::min(static_cast<int>(std::floor(low)), end - 1);
        // A mask is weighed against its full footprint, so one half outside gets half coverage; a
        // picture against the part inside, so its edges keep full strength.
        const double whole = mask ? footprint.high - footprint.low : high - low;
        // Nothing of the footprint lies within the range: the nearest sample stands in, without
        // weight for a mask.
        if (high == low) {
            weights[count++] = mask ? 0 : kFullWeight;
            return;
        }
        // Rounding the running total keeps the sum exact.
        const double scale = kFullWeight / whole;
        for (int given = 0; first + count < high; ++count) {
            const double share = (std::min<double>(high, first + count + 1) - low) * scale;
            const auto total = static_cast<int>(share + 0.5);  // NOLINT(bugprone-incorrect-roundings): not negative
            weights[count] = static_cast<uint8_t>(total - given);
            given = total;
        }
    }
};

// The most samples that a footprint can touch.
int maxTaps(const ScaleAxis& axis) { return static_cast<int>(std::ceil(footprintSize(axis))) + 1; }

void growTo(std::vector<uint8_t>& bytes, size_t size) {
    if (bytes.size() < size) bytes.resize(size);
}

}  // namespace

void Scaler::planColumns(const ColumnPlan& plan) {
    plan_ = {};  // until all of it stands
    const auto drawn = [&](int x) {
        return isDrawn(footprintOf(plan.axis, x), plan.imageLeft, plan.imageRight, plan.mask);
    };
    for (left_ = plan.deviceLeft; left_ < plan.deviceRight && !drawn(left_);) ++left_;
    for (right_ = plan.deviceRight; right_ > left_ && !drawn(right_ - 1);) --right_;

    const int count = right_ - left_, planes = maxTaps(plan.axis) / 2 + 1;
    firstTaps_.resize(count);
    // Weights lie in pairs, plane by plane: with 100 columns, tap 3 of column 7 is at 2 * (1 * 100
    // + 7) + 1 = 215. The zeros let columns with fewer taps share the same planes.
    tapWeights_.assign(size_t(2) * size_t(planes) * size_t(count), 0);
    int begin = plan.imageRight, end = plan.imageLeft, mostTaps = 0;
    for (int x = 0; x < count; ++x) {
        const Taps taps(footprintOf(plan.axis, left_ + x), plan.imageLeft, plan.imageRight, plan.mask);
        for (int i = 0; i < taps.count; ++i) tapWeights_[2 * (i / 2 * count + x) + i % 2] = taps.weights[i];
        firstTaps_[x] = taps.first;
        begin = std::min(begin, taps.first);
        end = std::max(end, taps.first + taps.count);
        mostTaps = std::max(mostTaps, taps.count);
    }
    for (int32_t& first : firstTaps_) first -= begin;

    firstColumn_ = begin - plan.imageLeft;
    columnCount_ = std::max(end - begin, 0);
    // A pixel then covers exactly one sample, so scaleRow() can pass the mixed row on as it is.
    const bool oneForOne = plan.axis.step == 1 && plan.axis.origin == std::floor(plan.axis.origin);
    planes_ = oneForOne ? 0 : (mostTaps + 1) / 2;
    // Leaves room for zero-weighted taps of the last columns, which lie beyond the decoded
    // samples.
    growTo(mixed_, static_cast<size_t>(columnCount_ + 2 * planes_) * kRgbBytes + kKernelSlack);
    growTo(scaled_, static_cast<size_t>(count) * kRgbBytes + kKernelSlack);
    plan_ = plan;
}

const uint8_t* Scaler::decodedRow(const SampleDecoder& decoder, const Band& band, int y) {
    if (decoder.isVerbatim()) return decoder.decode(band.row(y), firstColumn_, columnCount_, nullptr);
    // The slots are a power of two in number and no fewer than maxTaps(), so the consecutive rows
    // of a footprint take different ones: of 4 slots, row 6 takes 2 and row -1 takes 3.
    const size_t slot = static_cast<size_t>(y) & (slotRows_.size() - 1);
    uint8_t* pixels = slots_.data() + slot * slotSize_;
    if (slotRows_[slot] != y) decoder.decode(band.row(y), firstColumn_, columnCount_, pixels);
    slotRows_[slot] = y;
    return pixels;
}

const uint8_t* Scaler::scaleRow(bool mask) {
    if (planes_ == 0) return mixed_.data();
    const ColumnTaps taps{firstTaps_.data(), tapWeights_.data(), planes_, right_ - left_};
    (mask ? scaleCoverage : rowKernels().scaleRgb)(scaled_.data(), mixed_.data(), taps);
    return scaled_.data();
}

void Scaler::draw(const Canvas& canvas, const Box& area, const Matrix& deviceToImage, const SampleDecoder& decoder,
                  Band& band, int settledRow) {
    const Box& image = band.bounds();
    const bool mask = decoder.isMask();
    const ColumnPlan plan{{deviceToImage.h, deviceToImage.a}, area.left, area.right, image.left, image.right, mask};
    if (plan != plan_) planColumns(plan);
    if (left_ == right_) return;

    const ScaleAxis axis{deviceToImage.v, deviceToImage.d};
    const int rowSize = columnCount_ * decoder.bytesPerPixel();
    slotSize_ = static_cast<size_t>(rowSize) + SampleDecoder::kSlack;
    // Emptied on every call, as the decoder, the columns or the image may have changed.
    slotRows_.assign(std::bit_ceil(static_cast<size_t>(maxTaps(axis))), kBeforeAllRows);
    if (!decoder.isVerbatim()) growTo(slots_, slotRows_.size() * slotSize_);

    for (int y = area.top; y < area.bottom; ++y) {
        const Footprint footprint = footprintOf(axis, y);
        // At 4 rows a pixel with rows 0 to 6 seen, pixel 1 covers 4 to 8 and is drawn
        // provisionally from rows 4 to 6. When the next band comes, band.settledRow() is 7: pixel
        // 0, covering 0 to 4, is skipped and pixel 1 is drawn again.
        if (footprint.high <= band.settledRow() || !isDrawn(footprint, image.top, image.bottom, mask)) continue;
        if (footprint.high > settledRow) band.markProvisional(canvas.target(), y, left_, right_);

        const Taps taps(footprint, band.oldestRow(), image.bottom, mask);
        const uint8_t* rows[kMaxTaps + 1];
        for (int i = 0; i < taps.count; ++i) rows[i] = decodedRow(decoder, band, taps.first + i);
        // The single tap of a picture has full weight; a mask's may have less, so masks go through
        // the mixing.
        if (!mask && planes_ == 0 && taps.count == 1) {
            canvas.putPixels(y, left_, right_, rows[0]);  // a sample for each pixel: a plain copy
            continue;
        }
        rowKernels().mixRows(mixed_.data(), rows, taps.weights, taps.count, rowSize);
        if (mask)
            canvas.paintCoverage(y, left_, right_, scaleRow(mask));
        else
            canvas.putPixels(y, left_, right_, scaleRow(mask));
    }
}

}  // namespace vern::graphics
