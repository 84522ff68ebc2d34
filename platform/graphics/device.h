// What ports need to know of devices.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics.h"

namespace vern::graphics {

GFDevice& screenDevice();

// The pixels of a memory device; none once it has lost its descriptor, or when that no longer describes any.
Pixmap pixelsOf(const GFDevice& device);

// The device's own calibration, or else the screen's.
const GFDeviceCal& calibrationOf(const GFDevice& device);

}  // namespace vern::graphics
