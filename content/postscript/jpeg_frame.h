// The size of a JPEG image, as its frame header gives it.
#pragma once

#include <optional>

#include <vern/objects.h>

namespace vern::content {

struct JpegFrame {
    int32_t width, height, components, precision;

    bool operator==(const JpegFrame&) const = default;
};

// Reads the headers of a stream whose only filter is DCTDecode, up to its frame. Nothing when there is no frame to be
// found, or its height waits for a later marker.
std::optional<JpegFrame> readJpegFrame(OvoObj stream);

}  // namespace vern::content
