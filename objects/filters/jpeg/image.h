#pragma once

#include <optional>

#include "objects/filters/jpeg/frame.h"
#include "objects/filters/jpeg/scan.h"

namespace vern::objects::jpeg {

// A sequential, Huffman-coded JPEG image of 8-bit samples (ITU-T T.81): its headers, and the rows of its scans.
class Image {
public:
    Image(KSStm source, ColorTransform transform) : input_(source), transform_(transform) {}

    // Empty at the end of the image. Raises for damage, and for every other kind of JPEG.
    Bytes nextRow();

    // The frame's size, once the headers up to the first scan are read. Raises as nextRow does.
    JpegFrame frame();

private:
    static constexpr size_t kTableSlots = 4;

    struct FrameComponent {
        uint8_t id;
        uint8_t across, down;
        uint8_t quantizers;
    };

    // False at the end of the image.
    bool readUpToScan();
    void readSegment(uint8_t marker, Segment& segment);
    void readFrame(Segment& segment);
    void readHuffmanTables(Segment& segment);
    void readQuantizers(Segment& segment);
    void readColorTransform(Segment& segment);
    void readScan(Segment& segment);
    void settleTransform(size_t scanComponents);

    Input input_;
    ColorTransform transform_;
    bool started_ = false;
    int width_ = 0, height_ = 0;
    int restartInterval_ = 0;
    Vector<FrameComponent> frame_;
    std::array<Owned<HuffmanTable>, kTableSlots> dcTables_, acTables_;
    std::array<Owned<Coefficients>, kTableSlots> quantizers_;
    std::optional<Scan> scan_;
};

}  // namespace vern::objects::jpeg
