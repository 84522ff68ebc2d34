/*
 * Builds small Type 1 fonts out of rectangles, runs the engine over them and wraps the server's
 * calls for the tests. The constructor writes the font files, start() registers the directories
 * and hands client_ to the engine, and the helpers then open, embed, reencode and show fonts
 * through the server table. Each picture is drawn into a fresh one-bit bitmap, whose ink box can
 * be compared with numbers worked out from the glyph sizes.
 */
#include "tests/fontengine/handler/engine_fixture.h"

#include <algorithm>

#include "fonts/server/font_server.h"
#include "fonts/type1/engine_setup.h"
#include "fonts/type1/font_files.h"
#include "fonts/type1/pfb_segments.h"

namespace vern::fontengine {
namespace {

using namespace fonts;

// `width` is charstring text that leaves one number.
std::string rectangle(const std::string& width, const std::string& minusWidth, int height) {
    // The path starts at the sidebearing that hsbw set and runs along the base, up and back. The
    // way back has a text of its own because a blended width is a piece of charstring, which a
    // minus sign in front would not negate.
    return " 0 hmoveto " + width + " hlineto " + std::to_string(height) + " vlineto " + minusWidth +
           " hlineto closepath endchar";
}

std::string rectangle(int width, int height) {
    return rectangle(std::to_string(width), std::to_string(-width), height);
}

std::optional<T1SubstWidths> masterMetrics(const T1FileSys&, KSPathName, const char*, const LoadedFont& font) {
    T1SubstWidths metrics{
        .masterCount = 4, .widthAxis = 1, .regularReference = intToFixed(500), .smallCapReference = intToFixed(700)};
    // The masters stand in the order of BlendDesignPositions in masterFont(), so only the second
    // axis changes a width, in step with the advances there.
    for (int glyph = 0; glyph < font.glyphCount(); ++glyph)
        metrics.widths.insert(metrics.widths.end(), {400, 400, 800, 800});
    return metrics;
}

}  // namespace

void PrintTo(const T1Box& box, std::ostream* out) {
    *out << "x " << box.xMin << ".." << box.xMax << ", y " << box.yMin << ".." << box.yMax;
}

// Fonts made here share one UniqueID whatever their width, so a test can check that the engine
// keeps them apart. The charstring of C returns without a caller and never sets a width, which
// makes the glyph fail.
std::string blockFont(int width, const std::string& privateEntries) {
    return test::FontSource{.fontEntries = "/Encoding StandardEncoding def /UniqueID 4000001 def",
                            .privateEntries = privateEntries,
                            .glyphs = {{".notdef", "0 250 hsbw endchar"},
                                       {"A", "0 500 hsbw" + rectangle(width, 700)},
                                       {"B", "100 600 hsbw" + rectangle(200, 500)},
                                       {"C", "return"}}}
        .assemble();
}

std::string masterFont() {
    // OtherSubr 14 blends one value from four: the first belongs to the first master and the
    // others are differences from it. So 50 100 0 100 means stems of 50, 150, 50 and 150, and 400
    // 0 400 400 means advances of 400, 400, 800 and 800.
    const auto stem = [](int height) {
        return "0 400 0 400 400 4 14 callothersubr pop hsbw" +
               rectangle("50 100 0 100 4 14 callothersubr pop", "-50 -100 0 -100 4 14 callothersubr pop", height);
    };
    return test::FontSource{
        .fontEntries =
            "/Encoding StandardEncoding def /BlendAxisTypes [/Weight /Width] def "
            "/BlendDesignPositions [[0 0][1 0][0 1][1 1]] def "
            "/BlendDesignMap [[[50 0][150 1]][[400 0][800 1]]] def /WeightVector [1 0 0 0] def "
            "/Blend 3 dict dup begin /FontBBox {{-100 -101 -100 -101}{0 0 0 0}{100 101 100 101}"
            "{700 700 700 700}} def /Private 14 dict def end def",
        .privateEntries = "3 index /Blend get /Private get begin /StdVW [[50 150 50 150]] def end",
        .glyphs = {{".notdef", "0 250 hsbw endchar"}, {"A", stem(700)}, {"a", stem(500)}, {"hyphen", stem(700)}}}
        .assemble();
}

FixedMatrix upright(int size, int x, int y) {
    return {intToFixed(size), 0, 0, intToFixed(-size), intToFixed(x), intToFixed(y)};
}

T1Box Picture::ink() const {
    // The box starts inside out, so the first marked byte sets all its edges, and a picture
    // without ink leaves it that way.
    T1Box box{kSide, 0, kSide, 0};
    const uint8_t* byte = bits.data();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; x += 8, ++byte) {
            if (*byte == 0) continue;
            // The leftmost pixel is the high bit, and the right and lower edges are exclusive. A
            // byte of 0x3C at x = 8 spans 10 to 14.
            box = {std::min(box.xMin, x + std::countl_zero(*byte)), std::max(box.xMax, x + 8 - std::countr_zero(*byte)),
                   std::min(box.yMin, y), y + 1};
        }
    }
    return box;
}

EngineFixture::EngineFixture()
    : client_{.writeFontData = WFWriteFontSegment,
              .getEncodingNames = WFGetStdEncodingNames,
              .sansFontName = "Master",
              .serifFontName = "Missing"} {
    // Static, so the fonts are assembled once and not again for each test.
    static const std::string blocks = test::asFontFile(blockFont()), master = test::asFontFile(masterFont());
    fonts_.write("Blocks", blocks);
    fonts_.write("Master", master);
}

EngineFixture::~EngineFixture() {
    // A test may have stopped the engine already, so stop() has to bear a second call. The
    // directory is checked only afterwards, because shutting down removes the files that are still
    // in use.
    stop();
    EXPECT_EQ(temporary_.names(), std::vector<std::string>());
}

void EngineFixture::start(const T1RenderRec& render) {
    const T1FileSys* fileSys = &T1GetDefaultFileSys();
    VernSetTempDirectory(temporary_.path().c_str());
    T1SetRenderProcs(render);
    T1SetTempFontFileSys({fileSys, nullptr, WFReadPFBSegment});
    T1AddFontDirectory({fileSys, asPathName(temporary_.path().c_str()), WFReadPFBSegment});
    T1AddFontDirectory({fileSys, asPathName(fonts_.path().c_str()), WFReadPFBSegment, masterMetrics});
    // This comes last, since the engine refuses to start without a font directory.
    ASSERT_EQ(T1HandlerInit(&client_, nullptr), T1InitResult::Started);
}

void EngineFixture::stop() {
    FSShutdown();
    WFFontEngineShutdown();
}

FontHandle EngineFixture::open(const char* name, const FSSubstFontDesc* description) {
    FontHandle font = nullptr;
    return server.find(name, description, &font) == FindResult::Found ? font : nullptr;
}

FontHandle EngineFixture::embed(const char* name, const std::string& program) {
    FontHandle font = nullptr;
    if (!server.begin(nullptr, &font)) return nullptr;
    const auto length = int32_t(program.size());
    // The first write carries the length without data, and then come the bytes and the end mark.
    // Each step runs only if the one before it succeeded.
    if (server.write(SegmentKind::Text, nullptr, length, font) &&
        server.write(SegmentKind::Text, program.data(), length, font) &&
        server.write(SegmentKind::End, nullptr, 0, font) && server.complete(name, &font))
        return font;
    // A refusal at any step, even by complete(), ends here, so the font that begin() made is given
    // back.
    server.release(nullptr, font);
    return nullptr;
}

FontHandle EngineFixture::reencode(FontHandle font, const TestEncoding& encoding) {
    const FSEncoding view{encoding.names, encoding.widths};
    FontHandle copy = nullptr;
    return server.derive(kNoFont, &view, font, &copy) && server.complete("Copy$1", &copy) ? copy : nullptr;
}

Picture EngineFixture::show(FontHandle font, std::string_view text, const FixedMatrix& matrix,
                            const FixedPoint* advances) {
    Picture picture;
    FSBitmapTarget target{{0, 0, Picture::kSide, Picture::kSide}, Picture::kRowBytes, picture.bits.data()};
    const FSShowRequest request{kNoFont, &picture.advance.h, &picture.advance.v, &matrix, nullptr, &target};
    picture.result = server.showString(asBytes(text), advances, request, font);
    return picture;
}

}  // namespace vern::fontengine
