// The device through which the Type 1 engine draws black text on a device context.
#pragma once

namespace vern::fonts {

// Gives the engine the device, and the size of its glyph cache. False when memory runs out.
bool WFRegisterRasterDevice();

}  // namespace vern::fonts
