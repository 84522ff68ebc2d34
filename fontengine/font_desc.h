// The values of a font program that hinting and blending need.
#pragma once

#include <array>
#include <cstdint>

#include "fontengine/arithmetic.h"
#include "support/memory/containers.h"

namespace vern::fontengine {

inline constexpr int kMaxMasters = 16;
inline constexpr int kMaxAxes = 14;
inline constexpr int kMaxDesignMapPoints = 64;
inline constexpr int kMaxBlueZones = 12;
inline constexpr int kMaxStemSnaps = 12;

// One value for each master, or for each axis; the entries beyond the font's count are 0.
using WeightVector = std::array<Fixed, kMaxMasters>;
using DesignVector = std::array<Fixed, kMaxAxes>;

// One point of an axis's BlendDesignMap.
struct DesignMapPoint {
    Fixed design = 0, normalized = 0;
};

struct FontBox {
    Fixed left = 0, bottom = 0, right = 0, top = 0;
};

struct FontMatrix {
    Frac a = 0x10000, b = 0, c = 0, d = 0x10000, tx = 0, ty = 0;
};

struct BlueZone {
    Fixed top = 0, bottom = 0;
};

using BlueZones = std::array<BlueZone, kMaxBlueZones>;
using StemSnaps = std::array<Fixed, kMaxStemSnaps>;

// What all masters share of a list of zones: BlueValues then OtherBlues, or their Family twins.
struct ZoneLayout {
    uint16_t count = 0;
    uint32_t bottomMask = 0;

    bool isBottom(int zone) const { return (bottomMask >> zone) & 1; }
};

// The values that differ from master to master. The lengths of its lists are in T1FontDesc.
struct T1PrivateRec {
    FontBox fontBBox;
    Fixed stdHW = 0;
    Fixed stdVW = 0;
    Fixed defaultSidebearingX = 0;
    Fixed defaultSidebearingY = 0;
    Fixed defaultWidthX = 0;
    Fixed defaultWidthY = 0;
    StemSnaps stemSnapH{};
    StemSnaps stemSnapV{};
    Fixed blueScale = 2597;  // 0.039625
    Fixed blueFuzz = kFixedOne;
    Fixed blueShift = 7 * kFixedOne;
    BlueZones blues{};
    BlueZones familyBlues{};
    bool forceBold = false;
    bool forceBoldGiven = false;
};

struct T1FontDesc {
    static constexpr uint16_t kNoProgram = 0xFFFF;

    FontMatrix fontMatrix;
    uint32_t privateUniqueID = 0;
    Fixed strokeWidth = 0;
    Fixed expansionFactor = 3932;  // 0.06
    Fixed forceBoldThreshold = 0;
    Fixed initialRandomSeed = 0;
    int16_t lenIV = 4;  // -1: the charstrings are not encrypted
    uint16_t subrCount = 0;
    uint16_t paintType = 0;
    uint16_t stemSnapHCount = 0;
    uint16_t stemSnapVCount = 0;
    ZoneLayout blues;
    ZoneLayout familyBlues;
    uint16_t languageGroup = 0;
    uint16_t masterCount = 0;  // 0 only while it is being parsed
    int16_t subroutineNumberBias = 0;
    uint16_t lenBuildCharArray = 32;
    uint16_t ndv = kNoProgram;                               // the subroutine that normalises a design vector
    uint16_t cdv = kNoProgram;                               // the subroutine that turns a normalised one into weights
    Vector<T1PrivateRec> masters = Vector<T1PrivateRec>(1);  // never empty
};

}  // namespace vern::fontengine
