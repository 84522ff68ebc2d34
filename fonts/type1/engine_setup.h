// Starts the Type 1 engine with what this platform has to offer it.
#pragma once

#include <span>

namespace vern::fonts {

// Registers the engine as a font server. False, with nothing left behind, when it does not start: above all when the
// file of a font that it cannot do without is missing.
bool WFFontEngineInit();

// Frees what the platform holds for the engine. It belongs in the platform's shutdown hook.
void WFFontEngineShutdown();

// The required font for lack of which the last start failed, or null.
const char* WFMissingEngineFont();

// The glyph name of each code of the platform's own encoding; null where it has none.
std::span<const char* const> WFGetStdEncodingNames();

}  // namespace vern::fonts
