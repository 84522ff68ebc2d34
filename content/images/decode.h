// What an image's samples stand for. Screen and printer both show a separation as gray, full tint being black; that is
// folded into the Decode array or the lookup table here, so that neither has to know.
#pragma once

#include "content/images/image.h"

namespace vern::content {

// The image's own array, or else the default.
DecodeArray effectiveDecode(const PDImageRec& image);
// Whether that maps each sample to itself.
bool PDImageDecodeIsDefault(const PDImageRec& image);
// Rewrites whole rows of samples, so that they mean the same under the default array.
void PDImageApplyDecode(const PDImageRec& image, MutableBytes rows);

// Room for the largest table.
using LookupBuffer = std::array<uint8_t, 4 * (PDImageRec::kMaxHival + 1)>;

// The table of an indexed image: its own, or one made in `buffer`.
Bytes effectiveLookup(const PDImageRec& image, LookupBuffer& buffer);

}  // namespace vern::content
