// Text too small to read is drawn as a bar.
#pragma once

#include "content/list/display_list.h"

namespace vern::content {

class Machine;

// Whether the current font's box is at most `threshold` pixels high. Never for a threshold of 0, or text that clips.
bool PDTextIsGreeked(const Machine& machine, Fixed threshold);

// Draws a text element as a bar if the preference asks for that, and answers whether it did.
bool PDTextDrawGreeked(Machine& machine, Element element);

}  // namespace vern::content
