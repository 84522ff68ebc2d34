#include "content/text/renderers.h"

#include <vern/fonts/text_server.h>

#include "content/machine.h"
#include "content/text/greeking.h"
#include "content/text/ink_bitmap.h"
#include "content/text/layout.h"
#include "content/text/smoothing.h"

namespace vern::content {
namespace {

using namespace graphics;

struct PDTextDrawRec {
    const Machine& machine;
    std::span<const PDTextGlyphRun> runs;  // one, unless they are a clip
    const Paint* paint = nullptr;          // null for a clip
    bool isSmall = false;                  // enough to be smoothed
};

const PDTextDrawRec& recordOf(void* client) { return *static_cast<const PDTextDrawRec*>(client); }

bool wantsSmoothing(const PDTextDrawRec& text, uint32_t flags) { return text.isSmall && (flags & kGFTextMaySmooth); }

// Where the glyphs are known to ink, which sizes their bitmap.
Rect16 deviceBox(const PDTextGlyphRun& run, const FixedMatrix& device) {
    return enclosingRect16(saturatedBox(concat(device, run.matrix), run.box()));
}

// Where they may ink, drawn before or not: what is judged out of sight, or to need no clip, lies outside this.
Rect16 deviceReach(const PDTextGlyphRun& run, const FixedMatrix& device) {
    return enclosingRect16(saturatedBox(concat(device, run.matrix), run.reach()));
}

bool PDTextRenderShow(void* client, uint32_t flags, GFPort port, const Rect16& clipBox, const FixedMatrix& device) {
    const PDTextDrawRec& text = recordOf(client);
    if (!text.paint || wantsSmoothing(text, flags)) return false;
    const PDTextGlyphRun& run = text.runs.front();
    // Glyphs that reach beyond their font's box would otherwise be drawn past the clip.
    const auto clipMode = clipModeOf(deviceReach(run, device), flags, port, clipBox);
    if (!clipMode) return true;

    static constexpr Paint kBlack;
    const bool isBlack = flags & kGFTextIsBlack;
    const Paint& paint = isBlack ? kBlack : *text.paint;
    if (text.machine.environment.textServerKind != kFSTextServerDC || !serverTakesColor(paint)) return false;

    const FSTextServer server = text.machine.setup.textServer;
    const FixedMatrix matrix = concat(device, run.matrix);
    const Rect16 clip = upsideDown(clipBox);
    return callHost(server->showString, server, run.serverId, run.font, run.codes.data(), int32_t(run.codes.size()),
                    &matrix, &run.font->box, run.charSpacing, run.wordSpacing, run.isArray, run.advances, *clipMode,
                    *clipMode == kFSClipRect ? &clip : nullptr, isBlack, paint.family, paint.color.components);
}

bool PDTextRenderBounds(void* client, uint32_t flags, const FixedMatrix& device, const Rect16& clipBox, Rect16& box,
                        bool& smooth) {
    const PDTextDrawRec& text = recordOf(client);
    box = kNowhere;
    for (const PDTextGlyphRun& run : text.runs) box = united(box, deviceBox(run, device));
    box = intersected(box, clipBox);
    // Glyphs that have yet to show how far they reach may still ink the clip: the bitmap that shows it is sized again.
    if (isEmpty(box)) {
        for (const PDTextGlyphRun& run : text.runs) box = united(box, deviceReach(run, device));
        box = intersected(box, clipBox);
    }
    if (isEmpty(box)) return false;

    smooth = wantsSmoothing(text, flags) && Supersampler::canSmooth(concat(device, text.runs.front().matrix), box);
    if (smooth) box = Supersampler::withWorkingRoom(box);
    return true;
}

// False when a glyph was seen to reach beyond what its font was known to ink, and so perhaps beyond the box.
bool PDTextRenderBitmap(void* client, const FixedMatrix& device, bool smooth, uint8_t* bits, const Rect16& box,
                        int32_t rowBytes) {
    const PDTextDrawRec& text = recordOf(client);
    const FSTextServer server = text.machine.setup.textServer;
    bool isWhole = true;
    for (const PDTextGlyphRun& run : text.runs) {
        const FixedMatrix matrix = concat(device, run.matrix);
        if (smooth) {
            const Supersampler sampler(bits, box, rowBytes);
            isWhole &= renderInk(server, run, sampler.magnified(matrix), sampler.samples());
            sampler.reduce();
        } else {
            isWhole &= renderInk(server, run, matrix, {bits, box, rowBytes});
        }
    }
    return isWhole;
}

constexpr GFTextRenderProcs kRenderers{PDTextRenderShow, PDTextRenderBounds, PDTextRenderBitmap};

}  // namespace

bool canRenderText(const Machine& machine) {
    const int32_t kind = machine.environment.textServerKind;
    return machine.setup.textServer && (kind == kFSTextServerDC || kind == kFSTextServerBitmap);
}

void fillText(Machine& machine, const PDTextGlyphRun& run, const Paint& paint) {
    PDTextDrawRec text{machine, {&run, 1}, &paint, PDTextIsGreeked(machine, machine.environment.antialiasThreshold)};
    GFShowText(machine.port(), kRenderers, &text, GFTextMode::Paint);
}

void clipToText(Machine& machine, std::span<const PDTextGlyphRun> runs) {
    PDTextDrawRec text{machine, runs};
    GFShowText(machine.port(), kRenderers, &text, GFTextMode::Clip);
}

std::optional<int32_t> clipModeOf(Rect16 box, uint32_t flags, GFPort port, Rect16 clipBox) {
    const Rect16 visible = intersected(box, clipBox);
    if (isEmpty(visible)) return std::nullopt;
    if (flags & kGFTextClipIsBox) return visible == box ? kFSClipNone : kFSClipRect;

    const GFVisibility visibility = GFRectVisibility(port, box);
    if (visibility == GFVisibility::Hidden) return std::nullopt;
    return visibility == GFVisibility::Wholly ? kFSClipNone : kFSClipComplex;
}

}  // namespace vern::content
