// The layout of a .MMM file, which is little-endian: the fields that we use, by their offsets in their records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vern::fontengine::mmm {

namespace header {
inline constexpr size_t kVersion = 0;
inline constexpr size_t kFaceName = 84;
inline constexpr size_t kFirstCode = 170;
inline constexpr size_t kLastCode = 172;
inline constexpr size_t kNamedCount = 182;
inline constexpr size_t kNameBlockLength = 184;
inline constexpr size_t kAxisCount = 196;
inline constexpr size_t kMasterCount = 198;
inline constexpr size_t kNameBlock = 320;
inline constexpr size_t kCodedCorners = 332;
inline constexpr size_t kNamedCorners = 336;
inline constexpr size_t kAxisDirectory = 340;
inline constexpr size_t kMasterDirectory = 344;
inline constexpr size_t kSize = 376;
}  // namespace header

namespace axis_record {
inline constexpr size_t kName = 2;
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kSize = 108;
}  // namespace axis_record

namespace master_record {
inline constexpr size_t kSmallCapReference = 42;
inline constexpr size_t kRegularReference = 44;
inline constexpr size_t kCodedWidths = 132;
inline constexpr size_t kNamedWidths = 136;
inline constexpr size_t kSize = 152;
}  // namespace master_record

inline constexpr uint16_t kKnownVersion = 0x0107;

}  // namespace vern::fontengine::mmm
