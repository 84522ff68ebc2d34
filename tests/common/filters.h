// Running data through the filters, and making such data with other people's encoders.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "support/streams/stream.h"

namespace vern::test {

// The object system, started for the length of a scope.
class FilterBench {
public:
    struct Result {
        std::string data;
        bool failed = false;    // the stream's flag
        KSErrorCode error = 0;  // what was raised
        std::string rest;       // of the input
    };

    FilterBench();
    ~FilterBench();

    // `filter` is a name and `parameters` the inside of a dictionary. The input arrives `chunk` bytes at a time.
    // Decoding stops after `limit` bytes.
    Result decode(std::string_view filter, std::string_view parameters, std::string_view input, size_t chunk = 4096,
                  size_t limit = SIZE_MAX) const;

    // Decodes without keeping the bytes, and answers their number.
    size_t skim(std::string_view filter, std::string_view parameters, std::string_view input) const;

private:
    OwnedStream open(std::string_view filter, std::string_view parameters, KSStm source) const;

    OvoDoc doc_;
};

// What an encoder, opened by `open` on a target, makes of `data`.
std::string encode(const std::function<KSStm(KSStm)>& open, std::string_view data);

// A PPM or PGM picture with smooth parts, edges and some noise.
std::string samplePicture(int width, int height, int components);

// A PBM page with runs of every length, and shapes for the two-dimensional modes.
std::string samplePage(int width, int height);

// The standard output of a shell command that reads `input`.
std::string pipeThrough(const std::string& command, std::string_view input);

// The one strip of the TIFF file that `tiffcp -c compression` makes of a PBM, PGM or PPM picture.
std::string tiffStrip(const std::string& compression, std::string_view picture);

}  // namespace vern::test
