/*
 * Builds a CCF parameter list from the first choices in the input, then passes the rest to
 * fuzzDecoder as the data to decode.
 */
#include "tests/fuzz/decoder.h"

using namespace vern::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string parameters = integerParameter(input, "/K", -1, 1);
    parameters += integerParameter(input, "/Columns", -1, 254);
    parameters += integerParameter(input, "/Rows", 0, 9);
    // A flag not chosen is left out, not set to false. The leading slash ends the token before it,
    // so no spaces are needed.
    for (const char* flag : {"/Uncompressed true", "/EndOfLine true", "/EncodedByteAlign true", "/BlackIs1 true"})
        parameters += input.ConsumeBool() ? flag : "";
    return fuzzDecoder(input, "CCF", parameters);
}
