/*
 * Hands the input to fuzzDecoder as RL data, without any parameters.
 */
#include "tests/fuzz/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    return vern::test::fuzzDecoder(input, "RL");
}
