/*
 * Reads and writes fonts as PFB segments. The reader keeps its place in the caller's cursor
 * between calls: while bytesLeft is above 0 it hands out data, and at 0 it reads the next header
 * first.
 */
#include "fonts/type1/pfb_segments.h"

#include <algorithm>

#include "support/error.h"

namespace vern::fonts {
namespace {

constexpr uint8_t kMarker = 0x80;
constexpr int32_t kHeaderSize = 6;
constexpr int32_t kEndHeaderSize = 2;  // it has no length

bool readHeader(KSFile file, fontengine::T1SegmentCursor& cursor) {
    uint8_t header[kHeaderSize];
    if (KSFileRead(file, header, kHeaderSize) != kHeaderSize) return false;
    // An end header has two bytes and at the end of a file already fails the read above. This test
    // stops it when other bytes follow.
    if (header[0] != kMarker || header[1] >= int32_t(SegmentKind::End)) return false;
    cursor.kind = SegmentKind(header[1]);
    // Low byte first: 00 02 00 00 is 512. The last byte is widened to unsigned so that its shift
    // cannot reach a sign bit.
    cursor.bytesLeft = header[2] | header[3] << 8 | header[4] << 16 | uint32_t{header[5]} << 24;
    return true;
}

bool WFWritePFBHeader(KSFile file, SegmentKind kind, uint32_t length) {
    if (kind < SegmentKind::Text || kind > SegmentKind::End) return false;
    const uint8_t header[kHeaderSize] = {
        kMarker, uint8_t(kind), uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    const int32_t size = kind == SegmentKind::End ? kEndHeaderSize : kHeaderSize;
    return KSFileWrite(file, header, size) == size;
}

}  // namespace

size_t WFReadPFBSegment(KSFile file, MutableBytes buffer, fontengine::T1SegmentCursor& cursor) {
    size_t count = 0;
    caught([&] {
        // A loop, so that segments of length 0 are passed over.
        while (cursor.bytesLeft == 0)
            if (!readHeader(file, cursor)) return;
        const auto wanted = int32_t(std::min<size_t>({buffer.size(), cursor.bytesLeft, INT32_MAX}));
        count = KSFileRead(file, buffer.data(), wanted);
    });
    // A read that raises leaves count at 0, and the rest of the segment is then given up.
    cursor.bytesLeft = count == 0 ? 0 : cursor.bytesLeft - uint32_t(count);
    return count;
}

bool WFWriteFontSegment(KSFile file, SegmentKind kind, const void* data, int32_t length) {
    bool written = false;
    caught([&] { written = data ? KSFileWrite(file, data, length) == length : WFWritePFBHeader(file, kind, length); });
    return written;
}

}  // namespace vern::fonts
