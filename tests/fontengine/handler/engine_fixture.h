// The engine, started as the platform starts it, over a directory of small fonts whose glyphs are rectangles.
#pragma once

#include <string>
#include <vector>

#include "fontengine/handler/handler.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/support_fixture.h"
#include "tests/common/type1_fonts.h"

namespace vern::fontengine {

void PrintTo(const T1Box& box, std::ostream* out);

// A font whose A is `width` by 700 units and advances 500. Its B is 200 by 500 and advances 600; its C is broken.
std::string blockFont(int width = 400, const std::string& privateEntries = "");

// Stems from 50 to 150 and advances from 400 to 800. Its A and hyphen are one stem 700 high; its a is 500 high.
std::string masterFont();

// Pixels to the em, with y growing downward and the pen at (x, y).
FixedMatrix upright(int size, int x = 0, int y = 0);

struct Picture {
    static constexpr int kSide = 640, kRowBytes = kSide / 8;

    // The box of the ink.
    T1Box ink() const;

    std::vector<uint8_t> bits = std::vector<uint8_t>(kSide * kRowBytes);
    fonts::ShowResult result{};
    FixedPoint advance{};
};

// Every code has no name and no width until it is set.
struct TestEncoding {
    TestEncoding& set(uint8_t code, const char* name, uint16_t width = 0) {
        names[code] = name;
        widths[code] = width;
        return *this;
    }

    std::array<const char*, 256> names{};
    fonts::CodeWidths widths{};
};

class EngineFixture : public test::SupportFixture {
protected:
    // Installs "Blocks", and "Master", which also serves for substitution.
    EngineFixture();
    ~EngineFixture() override;

    void start(const T1RenderRec& render = {.glyphBudget = 100000, .rasterSizeLimit = 1000});
    void stop();

    // These answer null when the engine refuses.
    static fonts::FontHandle open(const char* name, const fonts::FSSubstFontDesc* description = nullptr);
    static fonts::FontHandle embed(const char* name, const std::string& program);
    static fonts::FontHandle reencode(fonts::FontHandle font, const TestEncoding& encoding);

    static Picture show(fonts::FontHandle font, std::string_view text, const FixedMatrix& matrix,
                        const FixedPoint* advances = nullptr);

    static constexpr const fonts::FSFontServerProcs& server = kT1ServerProcs;
    test::ScratchDirectory fonts_, temporary_;
    T1HandlerClientProcs client_;
};

}  // namespace vern::fontengine
