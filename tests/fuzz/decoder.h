// What the fuzz targets of the decoders share.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "tests/common/filters.h"

namespace vern::test {

inline std::string integerParameter(FuzzedDataProvider& input, const char* key, int least, int most) {
    return key + (' ' + std::to_string(input.ConsumeIntegralInRange(least, most)));
}

// Choices are taken from the end of the input, so that a real file is a good seed.
inline int fuzzDecoder(FuzzedDataProvider& input, const char* filter, const std::string& parameters = "") {
    constexpr size_t kEnough = 1 << 20;
    static const FilterBench* bench = new FilterBench;
    const size_t chunk = input.ConsumeIntegralInRange(1, 256);
    bench->decode(filter, parameters, input.ConsumeRemainingBytesAsString(), chunk, kEnough);
    return 0;
}

}  // namespace vern::test
