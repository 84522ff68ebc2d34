// The size of a JPEG image, read from its headers without decoding it.
#pragma once

#include <optional>

#include <vern/types.h>

namespace vern::objects {

struct JpegFrame {
    int32_t width, height, components;

    bool operator==(const JpegFrame&) const = default;
};

// Reads a JPEG's headers up to its first scan, as the DCT filter's own decoder does before its first row. Nothing for
// a JPEG that this decoder refuses, damaged or of a kind that it does not decode, so that a caller can tell an image
// that it knows will decode whole from one that only the filter can judge. Raises only for what the source raises.
std::optional<JpegFrame> readJpegFrame(KSStm source);

}  // namespace vern::objects
