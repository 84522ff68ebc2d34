/*
 * Feeds bytes through the engine's filter chains and collects what comes out, along with the error
 * raised and the input left over. A decoder is opened by writing an inline image dictionary as
 * text, parsing it and letting the engine build the chain over a source that arrives in pieces.
 * Encoders run the other way, into a string. The sample pictures are computed, and shell tools
 * compress them for comparison.
 */
#include "tests/common/filters.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include <vern/support.h>

#include "objects/access.h"
#include "objects/filters/filters.h"
#include "support/scope.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

// Hands out views into the caller's data without copying, so that data must outlive the stream.
class ChunkedSource final : public KSStmRec {
public:
    ChunkedSource(std::string_view data, size_t chunk) : data_(data), chunk_(chunk) {}

private:
    Bytes fill() override {
        // substr stops at the end of the data, so 10 bytes in chunks of 4 arrive as 4, 4, 2 and
        // then an empty piece, which ends the stream.
        const std::string_view piece = data_.substr(0, chunk_);
        data_.remove_prefix(piece.size());
        return asBytes(piece);
    }

    std::string_view data_;
    size_t chunk_;
};

void drain(KSStmRec& stm, std::string& into, size_t limit = SIZE_MAX) {
    // The limit is checked between pieces, not within one, so the result can run past it by part
    // of a piece.
    for (Bytes bytes; into.size() < limit && !(bytes = stm.available()).empty(); stm.consume(bytes.size()))
        into += asText(bytes);
}

std::string header(const char* magic, int width, int height) {
    return magic + ('\n' + std::to_string(width)) + ' ' + std::to_string(height) + '\n';
}

}  // namespace

FilterBench::FilterBench() {
    KSInitialize();
    // The inner assignment happens before the call, so both outputs are set: a null file system,
    // and a temporary path made with it.
    OvoInit([](KSFileSys* fileSys, KSPathName* path) { *path = KSFileSysGetTempPathName(*fileSys = nullptr, nullptr); },
            0);
    doc_ = OvoNewDoc(false);
}

FilterBench::~FilterBench() {
    OvoFinalize();
    KSShutdown();
}

OwnedStream FilterBench::open(std::string_view filter, std::string_view parameters, KSStm source) const {
    const std::string text = "/F /" + std::string(filter) + " /DP <<" + std::string(parameters) + ">> ID ";
    // With the whole text as one chunk, the dictionary arrives in a single piece.
    ChunkedSource dictSource(text, text.size());
    const OvoObj dict = objects::OvoReadImageDict(doc_, &dictSource);
    // The dictionary is destroyed on every way out, including when building the chain raises.
    const ScopeExit destroy([&] { OvoObjDestroy(dict); });
    return OwnedStream(objects::OvoStmBuildFilterChain(dict, OvoNewNull(), true, source), source);
}

FilterBench::Result FilterBench::decode(std::string_view filter, std::string_view parameters, std::string_view input,
                                        size_t chunk, size_t limit) const {
    ChunkedSource source(input, chunk);
    Result result;
    // Output goes straight into the result, so whatever was decoded before an error is kept. After
    // an error `failed` stays false, since the line that copies the flag is skipped.
    result.error = caught([&] {
        const OwnedStream chain = open(filter, parameters, &source);
        drain(*chain, result.data, limit);
        result.failed = chain->failed();
    });
    // The chain is closed by now, so this collects exactly the input that the filters did not
    // consume.
    drain(source, result.rest);
    return result;
}

size_t FilterBench::skim(std::string_view filter, std::string_view parameters, std::string_view input) const {
    ChunkedSource source(input, 4096);
    return open(filter, parameters, &source)->skip(SIZE_MAX);
}

std::string encode(const std::function<KSStm(KSStm)>& open, std::string_view data) {
    std::string encoded;
    // The generic parameters let the lambda, which captures nothing, convert to the callback type
    // that the stream wants. The string travels through the untyped pointer instead.
    const auto append = [](auto* bytes, auto count, void* text) -> int32_t {
        static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), count);
        return count;
    };
    OwnedStream chain(KSProcStmWrOpen(append, &encoded));
    chain.push(open(chain.get()));
    // An encoder may hold back its last bytes until it is closed, so the chain is closed before
    // the string is returned.
    if (!chain->writeAll(data) || !chain.close()) throw std::runtime_error("the encoder failed");
    return encoded;
}

std::string samplePicture(int width, int height, int components) {
    std::string picture = header(components == 1 ? "P5" : "P6", width, height) + "255\n";
    // The default seed makes the noise, and so the picture, the same on every run.
    std::minstd_rand random;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * components; ++x) {
            const int c = x % components, column = x / components;
            const double wave = 80 * std::sin(column / (9.0 + 4 * c)) * std::cos(y / (17.0 - 3 * c));
            // The top 16 rows are flat, 40 * c for channel c. Below them the base of 90, the wave
            // of at most 80 either way, the checkerboard's 60 and noise up to 11 stay within 10 to
            // 241, so no sample wraps.
            picture += char(y < 16 ? 40 * c : 90 + int(wave) + (column / 23 + y / 19) % 2 * 60 + random() % 12);
        }
    }
    return picture;
}

std::string samplePage(int width, int height) {
    std::string page = header("P4", width, height);
    for (int y = 0; y < height; ++y) {
        std::string row((width + 7) / 8, '\0');
        // The run grows by one every two rows, from 1 in row 0 to 64 in row 127, then by 64: row
        // 128 has 69, row 130 has 133. Once it reaches the width, the curved shapes take over; on
        // a page 1728 wide that is row 180, with 1733.
        const int run = y < 128 ? y / 2 + 1 : (y / 2 - 63) * 64 + 5;
        for (int x = 0; x < width; ++x) {
            const bool black = run < width ? (x / run + y) % 2 : std::sin(x / 5.0) * std::cos(y / 7.0 + x / 90) > 0.5;
            // The leftmost pixel is the highest bit: x = 10 sets bit 5 of byte 1.
            row[x / 8] |= black << (7 - x % 8);
        }
        page += row;
    }
    return page;
}

std::string pipeThrough(const std::string& command, std::string_view input) {
    const ScratchDirectory folder;
    folder.write("input", input);
    // The parentheses make the redirections apply to the whole command, even when it is several
    // joined by &&.
    if (std::system(("cd " + folder.path() + " && (" + command + ") <input >output").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return folder.read("output");
}

// The large row count puts the picture into one strip. sed takes that strip's offset and length
// from tiffinfo; tail counts bytes from 1, so offset 8 becomes +9.
std::string tiffStrip(const std::string& compression, std::string_view picture) {
    return pipeThrough("ppm2tiff -c none a.tif && tiffcp -r 65535 -f msb2lsb -c " + compression + " a.tif b.tif && " +
                           R"(set -- $(tiffinfo -s b.tif | sed -n 's/^ *0: \[\(.*\),\(.*\)\]/\1 \2/p') && )" +
                           "tail -c +$(($1 + 1)) b.tif | head -c $2",
                       picture);
}

}  // namespace vern::test
