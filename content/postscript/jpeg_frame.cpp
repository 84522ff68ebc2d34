/*
 * Walks a JPEG's marker segments, read without decoding, until a frame header gives the size.
 * readMarker and readWord take bytes from one stream in file order, so each step leaves it where
 * the next begins. The first marker must be the start of image; after it, markers without a length
 * are passed over and other segments skipped by their length.
 */
#include "content/postscript/jpeg_frame.h"

#include "objects/access.h"
#include "support/streams/stream.h"

namespace vern::content {
namespace {

constexpr int kMarkerLead = 0xFF;
constexpr int kStartOfImage = 0xD8;
constexpr int kFirstFrame = 0xC0, kLastFrame = 0xCF;
constexpr int kHuffmanTables = 0xC4, kArithmeticReserved = 0xC8, kArithmeticConditioning = 0xCC;
constexpr int kFirstRestart = 0xD0, kLastRestart = 0xD7, kTemporary = 0x01;
// Files carry a few application segments before their frame; far more is no JPEG worth passing on.
constexpr int kMaxSegments = 256;

int readWord(KSStmRec& in) {
    const int high = in.get(), low = in.get();
    return high == KSStmRec::kEnd || low == KSStmRec::kEnd ? -1 : high << 8 | low;
}

// The next marker's code, past any fill bytes; -1 when the data is not a marker.
int readMarker(KSStmRec& in) {
    if (in.get() != kMarkerLead) return -1;
    int code = in.get();
    while (code == kMarkerLead) code = in.get();
    return code;
}

// 0xC0 (baseline) and 0xC2 (progressive) pass. 0xC4 lies in the same range but holds Huffman
// tables, whose bytes would be misread as a size.
bool isFrame(int marker) {
    return marker >= kFirstFrame && marker <= kLastFrame && marker != kHuffmanTables && marker != kArithmeticReserved &&
           marker != kArithmeticConditioning;
}

bool standsAlone(int marker) { return marker == kTemporary || (marker >= kFirstRestart && marker <= kLastRestart); }

}  // namespace

std::optional<JpegFrame> readJpegFrame(OvoObj stream) {
    const OwnedStream source(OvoStreamOpenStm(stream, OvoOpenUnfiltered));
    KSStmRec& in = *source;
    if (readMarker(in) != kStartOfImage) return std::nullopt;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        const int marker = readMarker(in);
        if (marker < 0) return std::nullopt;
        if (standsAlone(marker)) continue;
        const int length = readWord(in);
        if (length < 2) return std::nullopt;
        if (!isFrame(marker)) {
            // The length counts its own two bytes: a segment of length 16 has 14 left to skip, one
            // of length 2 has none.
            if (in.skip(size_t(length - 2)) < size_t(length - 2)) return std::nullopt;
            continue;
        }
        // The file gives height before width; JpegFrame takes them the other way round.
        const int precision = in.get(), height = readWord(in), width = readWord(in), components = in.get();
        if (components == KSStmRec::kEnd || height <= 0 || width < 0) return std::nullopt;
        return JpegFrame{width, height, components, precision};
    }
    return std::nullopt;
}

}  // namespace vern::content
