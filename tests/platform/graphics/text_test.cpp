/*
 * Checks how GFShowText asks a renderer for text, and paints or clips with the bitmap it gets
 * back. Block plays the renderer: onShow may claim to have drawn the text itself, and otherwise
 * onBounds gives the box and onBitmap fills it. The tests compare the outcome with plain fills or
 * count ink; the left half of Block's usual box, 40 by 10 pixels, is where their 400 comes from.
 */
#include <algorithm>
#include <new>

#include "tests/platform/graphics/sheet.h"

namespace vern::test {
namespace {

using namespace graphics;

// A string whose one glyph fills the left half of its box, and whose renderer notes what it is told.
struct Block {
    Rect16 box{8, 10, 88, 20};
    bool smooth = false;
    bool drawsItself = false;
    bool throws = false;
    uint32_t flags = 0;
    Rect16 clipBox{};

    // Passes `this` as the client, which the static callbacks cast back, so the block must live
    // until the call returns; a temporary does.
    void show(GFPort port, GFTextMode mode = GFTextMode::Paint) {
        GFShowText(port, {&onShow, &onBounds, &onBitmap}, this, mode);
    }

    static bool onShow(void* client, uint32_t flags, GFPort, const Rect16& clipBox, const FixedMatrix&) {
        auto& self = *static_cast<Block*>(client);
        self.flags = flags;
        self.clipBox = clipBox;
        return self.drawsItself;
    }

    static bool onBounds(void* client, uint32_t, const FixedMatrix&, const Rect16&, Rect16& box, bool& smooth) {
        box = static_cast<Block*>(client)->box;
        smooth = static_cast<Block*>(client)->smooth;
        return box.right > box.left;
    }

    static bool onBitmap(void* client, const FixedMatrix&, bool smooth, uint8_t* bits, const Rect16& box,
                         int32_t rowBytes) {
        const int width = box.right - box.left, height = box.yMax - box.yMin;
        // Smooth rows take a byte a pixel. Others take a bit, in whole 32-bit words: 80 pixels
        // make 12 bytes.
        EXPECT_EQ(rowBytes, smooth ? width : (width + 31) / 32 * 4);
        // Only the left half is written below, so the rest must arrive as zero.
        EXPECT_EQ(std::count(bits, bits + rowBytes * height, 0), rowBytes * height);
        // For 80 pixels that is 5 bytes of set bits, or 40 bytes of coverage 0x99, which is 0.6.
        // Without smoothing, the width must be a multiple of 16 to give exactly half.
        for (int y = 0; y < height; ++y)
            std::fill_n(bits + y * rowBytes, smooth ? width / 2 : width / 16, smooth ? 0x99 : 0xFF);
        if (static_cast<Block*>(client)->throws) throw std::bad_alloc();
        return true;
    }
};

TEST(Text, TheRendererLearnsOfColourAndClip) {
    const struct {
        const char* program;
        uint32_t flags;
        int16_t clipLeft;
    } cases[] = {
        {"", kGFTextMaySmooth | kGFTextClipIsBox | kGFTextIsBlack, 0},
        {".5 g 5.5 0 200 200 re W", kGFTextMaySmooth | kGFTextClipIsBox, 5},
        {"7 0 m 7 90 l 90 0 l W", kGFTextMaySmooth | kGFTextIsBlack, 7},
    };
    for (const auto& [program, flags, clipLeft] : cases) {
        Sheet sheet;
        Block block{.drawsItself = true};
        block.show(sheet.run(program).port());
        EXPECT_EQ(block.flags, flags) << program;
        EXPECT_EQ(block.clipBox.left, clipLeft) << program;
        EXPECT_EQ(sheet.ink(), 0);
    }
}

TEST(Text, BitmapsArePaintedInTheColourAndThroughTheClip) {
    for (const char* clip : {"", "0 0 m 99 99 l 0 99 l 0 60 m 90 0 l 95 40 l W*"}) {
        Sheet sheet;
        Block{}.show(sheet.run(clip).run("0 .5 1 rg").port());
        // The `n` is needed because W* keeps its path, which `f` would fill as well.
        EXPECT_TRUE(sheet.pixels() == Sheet().run(clip).run("0 .5 1 rg n 8 10 40 10 re f").pixels()) << clip;
    }
}

TEST(Text, CoverageMayOverhangTheClip) {
    Sheet sheet;
    Block{.box{8, 10, 16, 20}, .smooth = true}.show(sheet.run("0 0 11 18 re W 0 1 0 rg").port());
    EXPECT_EQ(sheet.at(10, 17), (gdi::Rgb{0x66, 255, 0x66}));
    // Of the glyph's columns 8 to 11 the clip leaves three, and of its rows 10 to 19 it leaves
    // eight.
    EXPECT_NEAR(sheet.ink(), 3 * 8 * 0.6, 0.01);

    Block{.smooth = true}.show(sheet.port());
    EXPECT_NEAR(sheet.ink(), 3 * 8 * 0.6, 0.01) << "a box far beyond the clip is refused";
}

TEST(Text, Clips) {
    for (const auto& [box, ink] : {std::pair{Rect16{8, 10, 88, 20}, 400}, {Rect16{}, 0}}) {
        Sheet sheet;
        Block{.box = box}.show(sheet.port(), GFTextMode::Clip);
        // The black fill shows what remains of the clip, which is nothing for an empty box.
        EXPECT_EQ(sheet.run("0 0 100 100 re f").ink(), ink);
    }
}

TEST(Text, WhatARendererThrowsPassesThrough) {
    Sheet sheet;
    EXPECT_THROW(Block{.throws = true}.show(sheet.port()), std::bad_alloc);
    EXPECT_EQ(GFGetPortError(sheet.port()), 0);
    Block{}.show(sheet.port());
    EXPECT_EQ(sheet.ink(), 400);
}

}  // namespace
}  // namespace vern::test
