// Any sequence of calls, with any numbers, on a small device of either depth.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "platform/graphics/graphics.h"

namespace {

using namespace vern::graphics;

// Turns the input into graphics calls on one port, one call or small group of calls per step.
// Nothing is remembered between steps except in the port itself, so paths, clips and saved states
// build up in whatever order the input gives.
class Player {
public:
    Player(FuzzedDataProvider& input, GFPort port) : input_(input), port_(port) {}

    void step() {
        constexpr void (*kPlainCalls[])(GFPort) = {GFNewPath, GFClosePath, GFFill,  GFEOFill,  GFStroke,
                                                   GFClip,    GFEOClip,    GFGSave, GFGRestore};
        // Values 12 to 15 fall to the default, so a quarter of the choices share the nine calls
        // that take only a port. Once the input has run out the provider returns the low end of a
        // range, which makes this a GFMoveTo.
        switch (input_.ConsumeIntegralInRange(0, 15)) {
        case 0: return GFMoveTo(port_, point());
        case 1: return GFLineTo(port_, point());
        case 2: return GFCurveTo(port_, point(), point(), point());
        case 3: return GFCurveToV(port_, point(), point());
        case 4: return concat();
        case 5: return setLine();
        case 6: return setColor();
        case 7: return drawImage();
        case 8: return showText();
        case 9: return GFFillDeviceRect(port_, rect());
        case 10: return static_cast<void>(GFRectVisibility(port_, rect()));
        case 11: return setMatrix();
        default: return input_.PickValueInArray(kPlainCalls)(port_);
        }
    }

private:
    // Of any size, small ones being as likely as large ones.
    Fixed number() { return input_.ConsumeIntegral<int8_t>() * (1 << input_.ConsumeIntegralInRange(0, 24)); }
    // The braces fix the order of the two reads. A number covers the whole 32-bit range without
    // overflow: the extreme is -128 * (1 << 24), exactly INT32_MIN.
    FixedPoint point() { return {number(), number()}; }
    int16_t upTo(int16_t most) { return input_.ConsumeIntegralInRange<int16_t>(0, most); }

    // The sides are independent, so a rectangle may be empty or have its edges reversed.
    Rect16 rect() {
        const auto side = [&] { return input_.ConsumeIntegral<int16_t>(); };
        return {side(), side(), side(), side()};
    }

    void setMatrix() {
        // These six numbers are consumed even when the translation is chosen, which then reads two
        // more of its own.
        const FixedMatrix matrix{number(), number(), number(), number(), number(), number()};
        if (input_.ConsumeBool()) return GFTranslate(port_, number(), number());
        GFSetMatrix(port_, &matrix);
    }

    // A renderer that may draw by itself, offer any box, and fill what it is lent with ink.
    struct Renderer {
        // Lives on the stack of showText, and reaches the three callbacks as their client pointer.
        bool shows, hasBox, smooth;
        Rect16 box;
        uint8_t ink;
    };

    void showText() {
        Renderer renderer{input_.ConsumeBool(), input_.ConsumeBool(), input_.ConsumeBool(), rect(),
                          input_.ConsumeIntegral<uint8_t>()};
        const GFTextRenderProcs procs{
            [](void* client, uint32_t, GFPort, const Rect16&, const FixedMatrix&) {
                return static_cast<Renderer*>(client)->shows;
            },
            [](void* client, uint32_t, const FixedMatrix&, const Rect16&, Rect16& box, bool& smooth) {
                const Renderer& self = *static_cast<Renderer*>(client);
                box = self.box;
                smooth = self.smooth;
                return self.hasBox;
            },
            [](void* client, const FixedMatrix&, bool, uint8_t* bits, const Rect16& box, int32_t rowBytes) {
                // Widened before multiplying, so that a large row size times a large height is not
                // computed in 32 bits. The box is the one handed to this callback, not the one the
                // renderer offered.
                const size_t size = static_cast<size_t>(rowBytes) * static_cast<size_t>(box.yMax - box.yMin);
                std::fill_n(bits, size, static_cast<Renderer*>(client)->ink);
                return true;
            }};
        GFShowText(port_, procs, &renderer, input_.ConsumeBool() ? GFTextMode::Clip : GFTextMode::Paint);
    }

    void concat() {
        const FixedMatrix matrix{number(), number(), number(), number(), number(), number()};
        GFConcat(port_, &matrix);
    }

    void setLine() {
        const Fixed dashes[] = {number(), number(), number()};
        // Three dashes are filled in whatever the count, so a count of 0 to 3 stays inside the
        // array.
        GFSetDash(port_, number(), upTo(3), dashes);
        GFSetLineWidth(port_, number());
        GFSetMiterLimit(port_, number());
        // PostScript defines caps and joins 0 to 2; the 3 lies just outside.
        GFSetLineCap(port_, upTo(3));
        GFSetLineJoin(port_, upTo(3));
    }

    void setColor() {
        const GFCalParams space{
            {number(), number(), number()}, {}, {number(), number(), number()}, {number(), number()}};
        // The three setters share a signature, so one set of parameters serves whichever is
        // picked. The colour is set afterwards, with a kind of 0 to 4 chosen independently of that
        // space.
        input_.PickValueInArray({GFSetCalGray, GFSetCalRGB, GFSetLab})(port_, space);
        GFSetColor(
            port_,
            {.kind = static_cast<uint32_t>(upTo(4)), .calibrated = 1, .components = {number(), number(), number()}});
    }

    void drawImage() {
        const Fixed decode[8] = {number(), number()};
        // Four bytes an entry, so 0 to 3 entries take 0 to 12 bytes, and lookupCount below is
        // derived from the same size.
        const std::vector<uint8_t> lookup(4 * upTo(3));
        GFImageDesc image{.bounds = {0, upTo(9), upTo(200)},
                          .colorKind = static_cast<uint16_t>(upTo(3)),
                          .bitsPerPixel = static_cast<uint16_t>(upTo(32)),
                          .decode = input_.ConsumeBool() ? decode : nullptr,
                          .lookupCount = static_cast<uint32_t>(lookup.size() / 4),
                          .lookup = lookup.data()};
        // Rounded up to whole bytes: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes. It must follow
        // the choice of width and depth, and the sample buffers are sized from it.
        image.rowBytes = (image.bounds.right * image.bitsPerPixel + 7) / 8;
        const auto real = [&] { return static_cast<float>(number()) / 65536; };
        const FloatMatrix matrix{real(), real(), real(), real(), real(), real()};
        const auto mode = input_.PickValueInArray({GFImageMode::Plain, GFImageMode::Mask, GFImageMode::Calibrated});
        // Runs one to four times, with matrix, mode and row size unchanged, so that an image
        // arrives in bands.
        for (int bands = upTo(3); bands >= 0; --bands) {
            const int16_t rows = upTo(100);
            std::vector<uint8_t> samples(static_cast<size_t>(rows * image.rowBytes), 0x5A);
            // The samples last only for this pass of the loop, so the pointer is renewed for every
            // band.
            image.bits = samples.data();
            image.bounds.yMax = static_cast<int16_t>(image.bounds.yMin + rows);
            GFDrawImage(port_, image, matrix, mode);
            // The next band starts 0 to 3 rows above the end of this one, so bands may overlap.
            // With yMin 5 and 100 rows, yMax is 105 and the next yMin lies between 102 and 105.
            image.bounds.yMin = static_cast<int16_t>(image.bounds.yMax - upTo(3));
        }
    }

    // A reference, so the provider must outlive the player and its loop sees what the steps have
    // consumed.
    FuzzedDataProvider& input_;
    GFPort port_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kWidth = 45, kHeight = 30;
    FuzzedDataProvider input(data, size);
    const bool mono = input.ConsumeBool();
    // The device spans -5 to 40 and -3 to 27, so some negative coordinates are inside it. A mono
    // row is (45 + 7) / 8 = 6 bytes with three spare bits; a colour row is 135 bytes.
    GFBitmapDesc bitmap{.bounds = {-5, -3, kWidth - 5, kHeight - 3},
                        .rowBytes = mono ? (kWidth + 7) / 8 : kWidth * 3,
                        .colorKind = static_cast<uint16_t>(mono ? kGFGray : kGFRGB),
                        .bitsPerPixel = static_cast<uint16_t>(mono ? 1 : 24)};
    std::vector<uint8_t> bits(static_cast<size_t>(bitmap.rowBytes * kHeight));
    bitmap.bits = bits.data();

    GFDevice device;
    GFInitMemDevice(&device, "fuzz", &bitmap);
    GFPort port = GFNewPort(nullptr, &device);
    // Ends because choosing a call takes at least one byte while any remain.
    for (Player player(input, port); input.remaining_bytes() > 0;) player.step();
    GFDisposePort(port);
    return 0;
}
