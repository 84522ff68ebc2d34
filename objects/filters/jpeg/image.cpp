/*
 * Walks the markers of a JPEG, collects the frame and tables they define, and hands them to a Scan
 * that decodes the rows. nextRow and frame both rely on readUpToScan, which reads segments until
 * readScan has set scan_. Segments are read only while no scan is open, so the tables that an open
 * scan was given are not replaced under it. The frame and each table must come before the scan
 * that names them.
 */
#include "objects/filters/jpeg/image.h"

#include <algorithm>
#include <optional>

namespace vern::objects::jpeg {
namespace {

// The index comes from the file, so a slot out of range or never filled raises. The slot keeps
// ownership.
template <class Slots>
auto* defined(const Slots& slots, size_t index) {
    check(index < slots.size() && slots[index]);
    return slots[index].get();
}

// What a marker from C2 to CF says of a frame that is not decoded here: all of them start one, but for those of
// Huffman tables, arithmetic conditioning and an extension.
std::optional<JpegFault> frameNotDecoded(uint8_t marker) {
    constexpr uint8_t kFrames = 0xC0, kArithmeticConditioning = 0xCC, kExtension = 0xC8;
    if ((marker & 0xF0) != kFrames || marker == kHuffmanTables || marker == kArithmeticConditioning ||
        marker == kExtension)
        return std::nullopt;
    // The low two bits give the process (sequential, progressive or lossless), 4 marks a hierarchical frame and 8 an
    // arithmetic code.
    constexpr uint8_t kProcess = 0x03, kProgressive = 0x02, kLossless = 0x03, kDifferential = 0x04;
    // The order settles markers that combine kinds: C6 is progressive before it is hierarchical,
    // and CD hierarchical before it is arithmetic-coded. From C2 on, only C9 reaches the last
    // line.
    if ((marker & kProcess) == kProgressive) return JpegFault::Progressive;
    if ((marker & kProcess) == kLossless) return JpegFault::Lossless;
    if (marker & kDifferential) return JpegFault::Hierarchical;
    return JpegFault::ArithmeticCoded;
}

}  // namespace

// After the last row, further calls answer empty again, because the input keeps the end marker
// pending.
Bytes Image::nextRow() {
    while (scan_ || readUpToScan()) {
        if (const Bytes row = scan_->nextRow(); !row.empty()) return row;
        // An exhausted scan has to go, or the loop would ask it for rows forever and never read
        // the next marker.
        scan_.reset();
    }
    return {};
}

// Takes no row, so the open scan is left for nextRow. An image that ends before any scan raises.
JpegFrame Image::frame() {
    check(scan_ || readUpToScan());
    return {width_, height_, int32_t(frame_.size())};
}

bool Image::readUpToScan() {
    while (!scan_) {
        const uint8_t marker = input_.marker();
        // The start and end markers have no length, so no Segment may be made for them.
        if (marker == kStartOfImage) {
            started_ = true;
            restartInterval_ = 0;
        } else if (marker == kEndOfImage) {
            check(started_);
            return false;
        } else {
            Segment segment(input_);
            readSegment(marker, segment);
            // A reader may leave bytes behind, as with comments, which are let through unread.
            // Skipping them brings the input to the next marker.
            segment.skip(segment.left());
        }
    }
    return true;
}

void Image::readSegment(uint8_t marker, Segment& segment) {
    switch (marker) {
    case kBaselineFrame:
    case kExtendedFrame: return readFrame(segment);
    case kHuffmanTables: return readHuffmanTables(segment);
    case kQuantizers: return readQuantizers(segment);
    case kColorTransform: return readColorTransform(segment);
    case kStartOfScan: return readScan(segment);
    case kRestartInterval: restartInterval_ = segment.word(); return;
    default:
        // A known but undecoded kind of frame is refused with its own fault; any other marker not
        // expected here counts as damage.
        if (const auto fault = frameNotDecoded(marker)) refuse(*fault);
        check(marker == kComment || (marker >= kFirstApplication && marker <= kLastApplication));
    }
}

void Image::readFrame(Segment& segment) {
    constexpr int kPrecision = 8, kDeepPrecision = 12;
    // A second frame would append to the components of the first, so it raises.
    check(frame_.empty());
    const int precision = segment.byte();
    if (precision == kDeepPrecision) refuse(JpegFault::DeepSamples);
    check(precision == kPrecision);
    height_ = segment.word();
    width_ = segment.word();
    const int count = segment.byte();
    check(width_ > 0 && height_ > 0 && count >= 1 && count <= kMaxComponents);
    for (int i = 0; i < count; ++i) {
        const uint8_t id = segment.byte();
        const auto [across, down] = segment.nibbles();
        frame_.push_back({id, across, down, segment.byte()});
    }
}

void Image::readHuffmanTables(Segment& segment) {
    check(started_);
    // One segment may define several tables, and a later one for the same slot replaces the
    // earlier.
    while (segment.left() > 0) {
        const auto [isAC, slot] = segment.nibbles();
        check(isAC <= 1 && slot < kTableSlots);
        (isAC ? acTables_ : dcTables_)[slot] = make<HuffmanTable>(segment, isAC);
    }
}

void Image::readQuantizers(Segment& segment) {
    check(started_);
    while (segment.left() > 0) {
        const auto [wide, slot] = segment.nibbles();
        check(slot < kTableSlots);
        auto table = make<Coefficients>();
        // Entries stay in zigzag order, with the factor of the transform worked in: a first
        // quantiser of 16 is stored as 16 * 32768 = 524288.
        for (int index = 0; index < kBlockArea; ++index) {
            const uint32_t quantizer = wide ? segment.word() : segment.byte();
            check(quantizer != 0);
            (*table)[index] = quantizer * prescale(index);
        }
        quantizers_[slot] = std::move(table);
    }
}

void Image::readColorTransform(Segment& segment) {
    constexpr uint8_t kSignature[] = {0x41, 0x64, 0x6F, 0x62, 0x65};
    constexpr int kVersionAndFlags = 6;
    // Twelve bytes are needed: five to compare, six to pass over and one to read. A shorter or
    // different segment is no damage and is ignored.
    if (segment.left() <= int(sizeof kSignature) + kVersionAndFlags) return;
    if (!std::ranges::all_of(kSignature, [&](uint8_t expected) { return segment.byte() == expected; })) return;
    segment.skip(kVersionAndFlags);
    // Replaces what the filter's parameters stated. Any value is taken here; settleTransform
    // checks it once the number of components is known.
    transform_ = ColorTransform(segment.byte());
}

void Image::readScan(Segment& segment) {
    constexpr int kProgressionFields = 3;
    const size_t count = segment.byte();
    check(started_ && count >= 1 && count <= frame_.size());
    // Rows are made of all the components at once.
    if (count < frame_.size()) refuse(JpegFault::ScansApart);
    // Has to come before the layout, which copies the transform.
    settleTransform(count);

    ScanLayout layout{width_, height_, restartInterval_, transform_};
    auto component = frame_.begin();
    for (size_t i = 0; i < count; ++i, ++component) {
        // The search goes on from the component after the last one found, so the scan must name
        // them in the frame's order. With 1, 2, 3 in the frame, a scan of 1, 3, 2 raises.
        component = std::ranges::find(component, frame_.end(), segment.byte(), &FrameComponent::id);
        check(component != frame_.end());
        const auto [dc, ac] = segment.nibbles();
        layout.components.push_back({component->across, component->down, defined(dcTables_, dc), defined(acTables_, ac),
                                     defined(quantizers_, component->quantizers)});
    }
    // The coded data follows directly, so these bytes must be gone before the scan gets the input.
    segment.skip(kProgressionFields);
    scan_.emplace(input_, layout);
}

// With nothing stated, three components are taken as YCC and any other number as they stand. A
// stated YCC becomes YCCK for four components and None for one or two. What is still out of place
// raises, such as YCCK for three components or an unknown value.
void Image::settleTransform(size_t scanComponents) {
    using enum ColorTransform;
    if (transform_ == Unknown) transform_ = scanComponents == 3 && frame_.size() == 3 ? YCC : None;
    if (transform_ == YCC && scanComponents != 3) transform_ = scanComponents == 4 ? YCCK : None;
    check(transform_ == None || transform_ == YCC || (transform_ == YCCK && scanComponents == 4));
}

}  // namespace vern::objects::jpeg
