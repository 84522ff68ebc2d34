#pragma once

#include <optional>

#include "content/list/display_list.h"

namespace vern::content {

class Machine;

// How far the corner of a square cap reaches, for each unit of half the line's width.
inline constexpr Fixed kSquareRootOfTwo = 0x16A0A;

// The path's corners in whole units of user space, if it is one closed rectangle along the axes.
std::optional<Rect16> PDPathRecIsRect(Element path);

// Whether `b` reaches at most about half an inch beyond `a` on every side. Producers clip to the printable area of
// their paper, and such a clip is ignored.
bool Rect16NearlyEqual(Rect16 a, Rect16 b);

void PDOpPath(Machine& machine, Element element);

}  // namespace vern::content
