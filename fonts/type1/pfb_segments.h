// Font files in PFB form: segments of text or binary data, each after a header of six bytes.
#pragma once

#include "fontengine/handler/client.h"

namespace vern::fonts {

// The engine's segment source. The end segment, a bad header and a failed read all end the font.
size_t WFReadPFBSegment(KSFile file, MutableBytes buffer, fontengine::T1SegmentCursor& cursor);

// Writes the bytes, or for null data the header of a segment of that kind and length. Never raises.
bool WFWriteFontSegment(KSFile file, SegmentKind kind, const void* data, int32_t length);

}  // namespace vern::fonts
