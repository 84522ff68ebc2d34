/*
 * Finds in 64-bit fixed point where each device pixel falls in the image and paints it with the
 * mean of the samples at a small grid of points. For each band, draw lays the grid, decodes the
 * rows held, then cuts every device row down to the pixels this band must paint, marks the
 * provisional ones and samples. The samplers read the grid and the decoded rows from members, so
 * both must be ready before the first row.
 */
#include "platform/graphics/image/warper.h"

namespace vern::graphics {
namespace {

constexpr int kFractionBits = 24;
constexpr int64_t kOne = int64_t{1} << kFractionBits;

// Beyond these an image is a sliver or far away, and its places would not fit 64 bits.
constexpr double kMaxStep = 1 << 20;
constexpr double kMaxOrigin = kMaxStep * (1 << 17);

constexpr int kMaxGridSide = 6;
constexpr int kMeanBits = 16;

int64_t toPlace(double value) { return std::llround(value * kOne); }

// NaN fails the comparison as well, so such a matrix is refused. For device coordinates below
// 2^17, the origin and the two steps come to at most 2^61 each, so their sum fits.
bool fitsFixedPoint(const Matrix& m) {
    const auto within = [](double value, double limit) { return std::abs(value) < limit; };
    return within(m.a, kMaxStep) && within(m.b, kMaxStep) && within(m.c, kMaxStep) && within(m.d, kMaxStep) &&
           within(m.h, kMaxOrigin) && within(m.v, kMaxOrigin);
}

// Rounds towards minus infinity, where plain division goes towards zero: -7 by 2 gives -4, not -3.
// Otherwise negative distances in Span::where would be a column out.
int64_t divideDown(int64_t value, int64_t positive) { return value / positive - (value % positive < 0); }

// Columns of a device row.
struct Span {
    int left, right;

    bool empty() const { return right <= left; }

    // Those where low <= start + x * step < high.
    Span where(int64_t start, int64_t step, int64_t low, int64_t high) const {
        if (empty() || step == 0) return start >= low && start < high ? *this : Span{};
        // Negating a quotient rounded down rounds it up, to the first column at or past a limit.
        // Start 5, step 2, low 8 and high 12 give from = 2 and to = 4: columns 2 and 3, at 9 and
        // 11. A falling step swaps the limits, and the + 1 keeps low in and high out.
        const int64_t from = step > 0 ? -divideDown(start - low, step) : divideDown(start - high, -step) + 1;
        const int64_t to = step > 0 ? -divideDown(start - high, step) : divideDown(start - low, -step) + 1;
        return {static_cast<int>(std::clamp<int64_t>(from, left, right)),
                static_cast<int>(std::clamp<int64_t>(to, left, right))};
    }
};

// Divides by the number of points in the grid.
class Mean {
public:
    // The share is rounded down, but with 36 points at most the loss stays below the half added
    // later: 36 samples of 255 give 9180 * 1820 + 32768, which shifts down to 255.
    explicit Mean(size_t count) : share_(static_cast<unsigned>((size_t{1} << kMeanBits) / count)) {}

    uint8_t operator()(unsigned sum) const {
        return static_cast<uint8_t>((sum * share_ + (1 << (kMeanBits - 1))) >> kMeanBits);
    }

private:
    unsigned share_;
};

}  // namespace

// About one point for each sample under a pixel. Answers how far the grid reaches.
Warper::Place Warper::makeGrid(const Matrix& m, bool mask) {
    // A slanted edge needs more than one, to be smooth.
    const int least = mask || m.a != 0 || m.d != 0 ? 2 : 1;
    const auto side = [&](Point step) { return static_cast<int>(bounded(step.length() + 1.5, least, kMaxGridSide)); };
    const int across = side({m.a, m.b}), down = side({m.c, m.d});
    // Draws the points towards the centre when a pixel spans more than kMaxFootprint rows, so that
    // they stay within that many.
    const double shrink = std::min(1.0, kMaxFootprint / (std::abs(m.b) + std::abs(m.d)));

    Place reach;
    grid_.clear();
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            const Point offset = m.applyLinear({(column + 0.5) / across - 0.5, (row + 0.5) / down - 0.5}) * shrink;
            grid_.push_back({toPlace(offset.x), toPlace(offset.y)});
            // The grid is symmetric about the centre, so the largest offset bounds it both ways.
            reach = {std::max(reach.u, grid_.back().u), std::max(reach.v, grid_.back().v)};
        }
    }
    return reach;
}

void Warper::decodeRows(const SampleDecoder& decoder, const Band& band) {
    const int width = band.bounds().width();
    const size_t rowSize = decoder.isVerbatim() ? 0 : static_cast<size_t>(width * decoder.bytesPerPixel());
    rows_.resize(static_cast<size_t>(band.bounds().bottom - band.oldestRow()));
    // Sized before the loop, because rows_ may point into this buffer and a later resize could
    // move it.
    decoded_.resize(rows_.size() * rowSize + SampleDecoder::kSlack);
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i] =
            decoder.decode(band.row(band.oldestRow() + static_cast<int>(i)), 0, width, decoded_.data() + i * rowSize);
}

// Points outside a picture take the nearest sample.
void Warper::samplePicture(Place centre, Place step, int count, const Box& held) {
    const Mean mean(grid_.size());
    const std::span<const Place> grid = grid_;
    const uint8_t* const* rows = rows_.data();
    const int64_t lastColumn = held.width() - 1, lastRow = held.height() - 1;
    Place at{centre.u - held.left * kOne, centre.v - held.top * kOne};
    for (uint8_t *out = sampled_.data(), *end = out + count * kRgbBytes; out != end; out += kRgbBytes) {
        unsigned red = 0, green = 0, blue = 0;
        for (const Place& offset : grid) {
            const int64_t column = std::clamp<int64_t>((at.u + offset.u) >> kFractionBits, 0, lastColumn);
            const int64_t row = std::clamp<int64_t>((at.v + offset.v) >> kFractionBits, 0, lastRow);
            const uint8_t* pixel = rows[row] + column * kRgbBytes;
            red += pixel[0];
            green += pixel[1];
            blue += pixel[2];
        }
        out[0] = mean(red);
        out[1] = mean(green);
        out[2] = mean(blue);
        at = {at.u + step.u, at.v + step.v};
    }
}

// Points outside a mask are not painted.
void Warper::sampleMask(Place centre, Place step, int count, const Box& held) {
    const Mean mean(grid_.size());
    const auto columns = static_cast<uint64_t>(held.width()), rows = static_cast<uint64_t>(held.height());
    Place at{centre.u - held.left * kOne, centre.v - held.top * kOne};
    for (int x = 0; x < count; ++x) {
        unsigned sum = 0;
        for (const Place& offset : grid_) {
            // A negative place becomes a huge unsigned number, so one comparison rejects both
            // sides. Points outside still count in the mean: with one of four outside and the rest
            // at 255, the pixel gets 191.
            const auto column = static_cast<uint64_t>((at.u + offset.u) >> kFractionBits);
            const auto row = static_cast<uint64_t>((at.v + offset.v) >> kFractionBits);
            if (column < columns && row < rows) sum += rows_[row][column];
        }
        sampled_[x] = mean(sum);
        at = {at.u + step.u, at.v + step.v};
    }
}

void Warper::draw(const Canvas& canvas, const Box& area, const Matrix& deviceToImage, const SampleDecoder& decoder,
                  Band& band, int settledRow) {
    if (!fitsFixedPoint(deviceToImage)) return;
    const bool mask = decoder.isMask();
    const Box& image = band.bounds();
    const Box held{image.left, band.oldestRow(), image.right, image.bottom};
    const Place reach = makeGrid(deviceToImage, mask);
    decodeRows(decoder, band);
    sampled_.resize(static_cast<size_t>(area.width()) * kRgbBytes);

    // A mask fades out at its edges; a picture ends at the centres of pixels.
    const Place fringe = mask ? reach : Place{};
    // A pixel whose lowest point lies above band.settledRow() takes settled rows only and is left
    // alone. That point is reach.v below the centre, hence the subtraction.
    const int64_t beginV = std::max(image.top * kOne - fringe.v, band.settledRow() * kOne - reach.v);
    const int64_t endV = image.bottom * kOne + fringe.v;
    // Places are counted from device pixel (0, 0), not from the area, so a pixel gets the same
    // place whatever the area. Rounding the step moves it by at most 1/512 of a sample after 65536
    // columns.
    const Point firstCentre = deviceToImage.apply({0.5, 0.5});
    const Place origin{toPlace(firstCentre.x), toPlace(firstCentre.y)};
    const Place across{toPlace(deviceToImage.a), toPlace(deviceToImage.b)},
        down{toPlace(deviceToImage.c), toPlace(deviceToImage.d)};

    for (int y = area.top; y < area.bottom; ++y) {
        const Place start{origin.u + y * down.u, origin.v + y * down.v};
        const Span span = Span{area.left, area.right}
                              .where(start.u, across.u, image.left * kOne - fringe.u, image.right * kOne + fringe.u)
                              .where(start.v, across.v, beginV, endV);
        if (span.empty()) continue;
        // The same test as for beginV, now with the rows settled after this band.
        const Span provisional = span.where(start.v, across.v, settledRow * kOne - reach.v, endV);
        if (!provisional.empty()) band.markProvisional(canvas.target(), y, provisional.left, provisional.right);

        const Place centre{start.u + span.left * across.u, start.v + span.left * across.v};
        if (mask) {
            sampleMask(centre, across, span.right - span.left, held);
            canvas.paintCoverage(y, span.left, span.right, sampled_.data());
        } else {
            samplePicture(centre, across, span.right - span.left, held);
            canvas.putPixels(y, span.left, span.right, sampled_.data());
        }
    }
}

}  // namespace vern::graphics
