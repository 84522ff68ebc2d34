// The alignment zones of a font at one size: baseline, x-height and the like.
#pragma once

#include <array>
#include <optional>

#include "fontengine/font_desc.h"
#include "fontengine/raster/transform.h"

namespace vern::fontengine {

class ZoneTable {
public:
    // Where one edge of a horizontal stem has to land.
    struct Alignment {
        bool atBottom;
        Wide deviceEdge;
    };

    ZoneTable() = default;
    ZoneTable(const T1FontDesc& desc, const T1PrivateRec& values, const Transform& transform, Fixed size, Wide grid);

    // Nothing when neither edge lies in a zone.
    std::optional<Alignment> align(Wide low, Wide high, const Transform& transform) const;

private:
    struct Zone {
        Wide lower = 0, upper = 0;
        Wide deviceLower = 0, deviceUpper = 0;
        bool isBottom = false;
    };

    Wide place(const Zone& zone, Wide edge, const Transform& transform) const;

    std::array<Zone, kMaxBlueZones> zones_{};
    int count_ = 0;
    Wide scale_ = 0;  // BlueScale, in device pixels to the unit
    Wide fuzz_ = 0, shift_ = 0;
    Wide grid_ = kPixel;
};

}  // namespace vern::fontengine
