#pragma once

#include "objects/filters/jpeg/color.h"
#include "objects/filters/jpeg/huffman.h"
#include "objects/filters/jpeg/idct.h"
#include "support/memory/containers.h"

namespace vern::objects::jpeg {

struct ScanComponent {
    int across, down;  // its blocks in a unit
    const HuffmanTable* dcTable;
    const HuffmanTable* acTable;
    const Coefficients* quantizers;  // in zigzag order, prescaled
};

struct ScanLayout {
    int width, height;
    int restartInterval;
    ColorTransform transform;
    Vector<ScanComponent> components;
};

// Decodes the entropy-coded data of one scan, a row of minimum coded units at a time, and hands it out by rows.
class Scan {
public:
    Scan(Input& input, const ScanLayout& layout);

    // Empty after the last.
    Bytes nextRow();

private:
    struct Plane : ScanComponent {
        uint32_t predictor = 0;
        size_t stride = 0;
        Block<uint8_t[]> samples;
        Vector<uint8_t> widened;  // for a plane that has less than the full width
        const uint8_t* widenedFrom = nullptr;
    };

    void decodeUnitRow();
    void restartIfDue();
    void decodeBlock(Plane& plane, uint8_t* out);
    const uint8_t* lineOf(Plane& plane, int row) const;
    bool onlyLumaChanges() const;

    Input& input_;
    Bits bits_;
    Vector<Plane> planes_;
    int width_, height_;
    ColorTransform transform_;
    int maxAcross_ = 1, maxDown_ = 1;
    int unitsPerRow_ = 0;
    int restartInterval_, unitsToRestart_;
    int rowsDone_ = 0;
    Vector<uint8_t> row_;
    Coefficients block_ = {};
};

}  // namespace vern::objects::jpeg
