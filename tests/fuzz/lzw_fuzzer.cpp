/*
 * Gives the LZW decoder five integer parameters drawn from a range that includes unusual values,
 * then the remaining input as data.
 */
#include "tests/fuzz/decoder.h"

using namespace vern::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string parameters;
    for (const char* key : {"/Predictor", "/Columns", "/Colors", "/BitsPerComponent", "/EarlyChange"})
        parameters += integerParameter(input, key, -1, 9);
    return fuzzDecoder(input, "LZW", parameters);
}
