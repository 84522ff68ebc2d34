/*
 * Times the making of glyph bitmaps, with and without loading the font. makeSubset cuts a
 * hundred-glyph font out of a real one, and renderAll prepares it at one size and renders each
 * glyph. One benchmark loads the font and makes a new Scaler in every round; the other keeps both,
 * so what the scaler holds on to carries over between rounds.
 */
#include <benchmark/benchmark.h>

#include <sstream>

#include "fontengine/raster/scaler.h"
#include "tests/common/type1_fonts.h"

namespace vern::fontengine {
namespace {

constexpr GlyphIndex kSubsetGlyphs = 100;

// The first glyphs of a real font with its hinting values and subroutines, as a document would embed them.
std::string makeSubset() {
    test::FontSource subset{.glyphs = {}};
    std::istringstream text(test::disassembleFont(test::readUrwFont("NimbusRoman-Regular")));
    // Stops once the hundredth glyph is in; subroutines and private entries are kept only if they
    // come before that.
    for (std::string line; std::getline(text, line) && subset.glyphs.size() < kSubsetGlyphs;) {
        if (line.starts_with("/Blue") || line.starts_with("/St")) subset.privateEntries += line + '\n';
        if (!line.ends_with(" {")) continue;
        std::string program;
        // Reads on to the closing brace, across as many lines as the program takes, and drops the
        // brace.
        std::getline(text, program, '}');
        if (line.starts_with("dup ")) subset.subrs.push_back(program);
        // Cuts off the slash and the final space and brace: "/A {" has 4 characters, so the name
        // is the 4 - 3 = 1 character after the slash.
        if (line.starts_with('/')) subset.glyphs.push_back({line.substr(1, line.size() - 3), program});
    }
    return subset.assemble();
}

void renderAll(benchmark::State& state, Scaler& scaler, const LoadedFont& font, int width, int height) {
    RasterFont* prepared = nullptr;
    scaler.prepareFont(font, 1, {intToFixed(width), 0, 0, intToFixed(-height), 0, 0}, {}, prepared);
    GlyphMetrics metrics;
    GlyphBitmap bitmap;
    RunArray runs;
    for (GlyphIndex index = 0; index < font.glyphCount(); ++index) {
        Result result = scaler.renderGlyph({font, *prepared, index}, metrics, bitmap);
        // A glyph too large for a bitmap is scanned into runs instead, so large sizes are timed on
        // this path as well and do not count as failures.
        if (result == Result::TooLarge) result = scaler.scanOutline({font, *prepared, index}, metrics, runs);
        if (result != Result::Ok) state.SkipWithError("a glyph failed");
    }
}

void LoadSubsetAndRasterize100Glyphs(benchmark::State& state) {
    const std::string program = makeSubset();
    for (auto _ : state) {
        Scaler scaler;
        renderAll(state, scaler, test::loadFont(program), 80, 40);
    }
}
BENCHMARK(LoadSubsetAndRasterize100Glyphs)->Unit(benchmark::kMicrosecond);

void Rasterize100GlyphsAtSize(benchmark::State& state) {
    const LoadedFont font = test::loadFont(makeSubset());
    const auto size = static_cast<int>(state.range(0));
    Scaler scaler;
    for (auto _ : state) renderAll(state, scaler, font, size, size);
}
BENCHMARK(Rasterize100GlyphsAtSize)->Arg(12)->Arg(40)->Arg(160)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vern::fontengine
