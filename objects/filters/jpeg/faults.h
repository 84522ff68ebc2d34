// Why the DCT filter could not decode an image. Every failure of that filter is the error BadJpeg, as hosts expect;
// the cause travels with it, for whoever catches it to say.
#pragma once

#include <cstdint>

#include "support/error.h"

namespace vern::objects {

enum class JpegFault : uint8_t {
    Damaged,
    Progressive,
    ScansApart,  // sequential, but each component in a scan of its own
    Lossless,
    Hierarchical,
    ArithmeticCoded,
    DeepSamples,  // of more than 8 bits
};

struct JpegError : Error {
    JpegFault fault;
};

// In a catch block, the cause that the error being handled carries: Damaged for one that carries none.
JpegFault currentJpegFault();
// In words, to follow "a JPEG image is".
const char* describe(JpegFault fault);

}  // namespace vern::objects
