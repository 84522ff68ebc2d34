/*
 * Turns the entropy-coded data of one scan into rows of output. The first output row of each row
 * of units makes decodeUnitRow fill the planes, which hold just that one row of units; the calls
 * after it read from there. Each plane then gives one line, stretched if the plane is narrower
 * than the widest, and several components are joined in row_. The position in the bits stays in
 * bits_ from block to block, so blocks must be decoded in the order of the data.
 */
#include "objects/filters/jpeg/scan.h"

#include <algorithm>

#include "support/arithmetic.h"

namespace vern::objects::jpeg {
namespace {
constexpr int kMaxFactor = 4;
}

Scan::Scan(Input& input, const ScanLayout& layout)
    : input_(input),
      width_(layout.width),
      height_(layout.height),
      transform_(layout.transform),
      restartInterval_(layout.restartInterval),
      unitsToRestart_(layout.restartInterval),
      row_(layout.components.size() * layout.width) {
    for (ScanComponent component : layout.components) {
        check(std::min(component.across, component.down) >= 1 &&
              std::max(component.across, component.down) <= kMaxFactor);
        if (layout.components.size() == 1) component.across = component.down = 1;  // Alone, a block is the unit.
        maxAcross_ = std::max(maxAcross_, component.across);
        maxDown_ = std::max(maxDown_, component.down);
        planes_.push_back({component});
    }
    // The largest factors are known only after the first loop, hence a second one. With a width of
    // 100 and a largest factor of 2, a unit is 16 samples wide and 7 units make 112; the last 12
    // samples are decoded but not handed out.
    unitsPerRow_ = divideRoundingUp(width_, maxAcross_ * kBlockSide);
    for (Plane& plane : planes_) {
        plane.stride = size_t(unitsPerRow_) * plane.across * kBlockSide;
        plane.samples = makeUninitialized<uint8_t>(plane.stride * plane.down * kBlockSide);
        if (plane.across != maxAcross_) plane.widened.resize(size_t(unitsPerRow_) * maxAcross_ * kBlockSide);
    }
}

Bytes Scan::nextRow() {
    if (rowsDone_ == height_) {
        input_.drop(bits_);
        return {};
    }
    const int row = rowsDone_++ % (maxDown_ * kBlockSide);
    if (row == 0) decodeUnitRow();

    Lines lines = {};
    const int components = int(planes_.size());
    for (int c = 0; c < components; ++c) lines[c] = lineOf(planes_[c], row);
    if (components == 1) return {lines[0], size_t(width_)};

    // row_ still holds the previous row, made with the same chroma. Luma then has the full
    // factors, so its lines lie one after another in its samples, and the line before this one is
    // the previous row's.
    if (row % kMaxFactor != 0 && onlyLumaChanges())
        updateLuma(lines, lines[0] - planes_[0].stride, components, row_);
    else
        assembleRow(lines, components, transform_, row_);
    return row_;
}

// Whether four rows share each line of chroma.
bool Scan::onlyLumaChanges() const {
    const auto isFull = [&](const Plane& plane) { return plane.across == maxAcross_ && plane.down == kMaxFactor; };
    return transform_ != ColorTransform::None && isFull(planes_[0]) && planes_[1].down == 1 && planes_[2].down == 1 &&
           (planes_.size() == 3 || isFull(planes_[3]));
}

const uint8_t* Scan::lineOf(Plane& plane, int row) const {
    const int part = row % maxDown_;
    // Spreads the plane's lines over the maxDown_ rows of a group. With 4 rows, 2 lines serve as
    // 0, 0, 1, 1 and 3 lines as 0, 1, 1, 2.
    const int withinGroup = plane.down == 1 ? 0 : plane.down == maxDown_ ? part : (part + (plane.down == 3)) / 2;
    const uint8_t* line = &plane.samples[(row / maxDown_ * plane.down + withinGroup) * plane.stride];
    if (plane.widened.empty()) return line;
    // A line that serves several rows is widened once. The address is enough to tell lines apart:
    // a row of units ends on the plane's last line and the next begins on its first, so new
    // samples are not taken for old.
    if (std::exchange(plane.widenedFrom, line) != line) widen(line, plane.across, maxAcross_, plane.widened);
    return plane.widened.data();
}

void Scan::decodeUnitRow() {
    for (int unit = 0; unit < unitsPerRow_; ++unit) {
        restartIfDue();
        for (Plane& plane : planes_) {
            for (int y = 0; y < plane.down; ++y) {
                uint8_t* out = &plane.samples[(y * plane.stride + size_t(unit) * plane.across) * kBlockSide];
                for (int x = 0; x < plane.across; ++x) decodeBlock(plane, out + x * kBlockSide);
            }
        }
    }
}

void Scan::restartIfDue() {
    if (restartInterval_ == 0 || unitsToRestart_-- > 0) return;
    // The unit about to be decoded already counts, hence the 1. With an interval of 4, restarts
    // come before units 4, 8 and so on, counted from 0.
    unitsToRestart_ = restartInterval_ - 1;
    for (Plane& plane : planes_) plane.predictor = 0;
    input_.drop(bits_);
    input_.marker();  // Whichever it is: producers do not all count them right.
}

void Scan::decodeBlock(Plane& plane, uint8_t* out) {
    const Coefficients& quantizers = *plane.quantizers;
    const HuffmanTable& acTable = *plane.acTable;
    Bits bits = bits_;

    plane.predictor += plane.dcTable->decode(input_, bits).value;
    int index = 0;
    while (index < kBlockArea - 1) {
        const Coefficient coefficient = acTable.decode(input_, bits);
        if (coefficient.value == 0 && coefficient.zerosBefore == 0) break;
        // A zero value with zeros before it ends nothing and just moves on. A damaged run can pass
        // the end of the block, as from 60 by 11 to 71, so the index is tested before the store.
        index += coefficient.zerosBefore + 1;
        if (index < kBlockArea) block_[kZigzag[index]] = quantizers[index] * coefficient.value;
    }
    bits_ = bits;

    const uint32_t dc = quantizers[0] * plane.predictor;
    // With no further coefficient block_ has not been touched. Nothing in this class clears it
    // between blocks, so inverseTransform has to leave it all zeros.
    if (index == 0) return inverseTransformFlat(dc, out, plane.stride);
    block_[0] = dc;
    inverseTransform(block_, out, plane.stride);
}

}  // namespace vern::objects::jpeg
