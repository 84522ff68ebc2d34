// Reaches the kinds of font that the engine's own client refuses, and the metrics of a substitution font.
#include "fontengine/design_solver.h"
#include "fontengine/font_loader.h"
#include "fontengine/mmmparse.h"
#include "fontengine/parser/font_parser.h"
#include "tests/common/recording_client.h"

using namespace vern;
using namespace vern::fontengine;

namespace {

// The boxes of the masters are as good as any numbers to solve for.
void solveFor(const LoadedFont& font) {
    const FreeAxis axes[] = {{0}, {1}};
    DesignGoal goals[] = {{font.italicAngle()}, {font.underlinePosition()}};
    for (size_t m = 0; m < font.desc().masters.size(); ++m) {
        goals[0].masterValues[m] = font.desc().masters[m].fontBBox.left;
        goals[1].masterValues[m] = font.desc().masters[m].fontBBox.right;
    }
    const DesignLimits limits{0, 0, kFixedOne, font.underlineThickness(), 0, 0, kFixedOne, kFixedOne};
    MMSolveDesignVector(font.blend()->cornerMap, {}, axes, goals);
    MMSolveDesignVector(font.blend()->cornerMap, {}, axes, goals, &limits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes input(data, size);
    test::RecordingClient client;
    T1FontDesc desc;
    T1ParseFont(input, desc, client);
    T1ParseRearrangedFont(input, client);

    // A metrics file may follow the font, behind a form feed.
    if (const std::optional<LoadedFont> font = FontLoader().loadFontProgram(input); font && font->blend()) {
        MMMReadFile(input.subspan(asText(input).find('\f') + 1), *font);
        solveFor(*font);
    }
    return 0;
}
