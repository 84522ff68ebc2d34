/*
 * Cuts a run where highlights begin and end, and paints each piece with the page's own colours or
 * with those of its highlight. PDTextDraw walks the run from left to right and hands the pieces to
 * PDTextDrawString, which fills, strokes and keeps them for clipping as the text state asks.
 * Pieces kept for clipping gather in the machine's text workspace over many calls, until
 * PDTextClipApply turns them into one clip and empties the store.
 */
#include "content/text/drawing.h"

#include <algorithm>

#include <vern/fonts/text_server.h>

#include "content/machine.h"
#include "content/operators/color.h"
#include "content/text/layout.h"
#include "content/text/renderers.h"
#include "content/text/text_operators.h"
#include "content/text/type3.h"

namespace vern::content {
namespace {

using namespace graphics;

// ---- One run in one pair of colours

// Adds outlines to the port's path, each moved to its glyph's origin.
struct PDTextOutlineProcs : FSOutlineProcs {
    // The number of points each callback takes is deduced from the type of its slot, so one
    // template serves all four segments, with no points at all for closing.
    explicit PDTextOutlineProcs(GFPort target)
        : FSOutlineProcs{add<GFMoveTo>, add<GFLineTo>, add<GFCurveTo>, add<GFClosePath>}, port(target) {}

    template <auto segment, class... Points>
    static KSBool add(FSOutlineProcs* procs, Points... points) {
        // The cast holds only while the server passes back the very procs it was given, which is
        // this object.
        const auto& self = *static_cast<PDTextOutlineProcs*>(procs);
        segment(self.port, *points + self.origin...);
        return true;
    }

    GFPort port;
    // Set before each getOutline call; a stale value would put a glyph on top of the one before.
    FixedPoint origin{};
};

void strokeOutlines(Machine& machine, const PDTextGlyphRun& run) {
    const FSTextServer server = machine.setup.textServer;
    // The outlines are asked for about a zero origin, since alongBaseline already starts at the
    // run's origin. Leaving it in the matrix would count it twice.
    const FixedMatrix atOrigin = withOrigin(run.matrix, {});
    PDTextOutlineProcs path(machine.port());
    GFNewPath(path.port);
    run.forEachGlyph([&](uint8_t code, Fixed pen) {
        path.origin = alongBaseline(run.matrix, pen);
        callHost(server->getOutline, server, run.serverId, run.font, code, &atOrigin, &path);
    });
    GFStroke(path.port);
}

// While colorFixed is set, the colour already in the port stays, whatever paint the caller passes.
void setColor(Machine& machine, const Paint& paint) {
    if (!machine.state().colorFixed) PDContentSetDeviceColor(machine, paint);
}

void PDTextDrawString(Machine& machine, const PDTextGlyphRun& run, const Paint& fill, const Paint& stroke) {
    // A Type 3 glyph that sets a colour of its own is left out too, as the printer leaves it out.
    if (run.font->isType3()) {
        // A Type 3 run takes only the fill paint and leaves here, so it is neither stroked nor
        // kept for the clip.
        if (!fill.paintsNothing) PDType3DrawGlyphs(machine, run, fill);
        return;
    }

    TextState& text = machine.text();
    if (text.fills() && canRenderText(machine) && !fill.paintsNothing) {
        setColor(machine, fill);
        fillText(machine, run, fill);
    }
    if (text.strokes() && machine.setup.textServer && !stroke.paintsNothing) {
        setColor(machine, stroke);
        strokeOutlines(machine, run);
    }
    // Outside the paint tests, so a run whose paints leave no mark still counts towards the clip.
    if (text.clips()) {
        machine.textWorkspace->clip.add(run);
        text.clipPending = true;
    }
}

void drawPlain(Machine& machine, const PDTextGlyphRun& run) {
    PDTextDrawString(machine, run, machine.state().fill, machine.state().stroke);
}

// ---- Highlights

// The characters of a run that a highlight covers: none unless `first` is below `end`.
struct Range {
    size_t first;
    size_t end;
};

// Positions come out relative to the run, and `last` is inclusive. With `first` 10 and `count` 5,
// a highlight from 12 to 20 gives {2, 5}, and one from 3 to 8 gives {0, 0}, which is empty.
// Widening to 64 bits comes before the addition, so the greatest `last` does not overflow.
Range coveredBy(const PDContentHighlight& highlight, int32_t first, size_t count) {
    const auto within = [&](int64_t character) { return size_t(std::clamp<int64_t>(character - first, 0, count)); };
    return {within(highlight.first), within(int64_t(highlight.last) + 1)};
}

// The paint of a highlight; mid-grey for a colour space that highlights do not take.
Paint paintOf(const PDContentHighlight& highlight) {
    Paint paint{.family = highlight.colorSpace, .color = {}};
    std::copy_n(highlight.components, std::size(highlight.components), paint.color.components);
    switch (highlight.colorSpace) {
    case "DeviceGray"_atom: break;
    case "DeviceRGB"_atom: paint.color.kind = kGFRGB; break;
    case "DeviceCMYK"_atom: paint.color.kind = kGFCMYK; break;
    // Replaces the whole colour, so the components copied above do not show through.
    default: paint.color = grayColor(kFixedHalf);
    }
    return paint;
}

// The line is stroked in user space, where the port applies the CTM, so its size is taken from the text alone.
void underline(Machine& machine, const PDTextGlyphRun& run, const Paint& paint) {
    constexpr Fixed kDropInEms = 15 * kFixedOne / 100;
    // The length of one em in user space sets the scale: for an em of 20 units the line lies 3
    // below the baseline and is 1 thick.
    const Fixed drop = fixedMul(lengthOf(sizeVector(run.matrix, kFixedOne)), kDropInEms);
    const FixedPoint end = alongBaseline(run.matrix, run.width());
    const Fixed level = saturatingSub(end.v, drop);

    const GFPort port = machine.port();
    // Set before the save, so the restore takes back the line width but leaves the colour in
    // force.
    setColor(machine, paint);
    GFGSave(port);
    GFSetLineWidth(port, drop / 3);
    GFNewPath(port);
    GFMoveTo(port, {run.matrix.h, level});
    GFLineTo(port, {end.h, level});
    GFStroke(port);
    GFGRestore(port);
}

void drawHighlighted(Machine& machine, const PDTextGlyphRun& run, const PDContentHighlight& highlight) {
    const Paint paint = paintOf(highlight);
    PDTextDrawString(machine, run, paint, paint);
    if (highlight.underline && machine.draws()) underline(machine, run, paint);
}

}  // namespace

// Uses the same coveredBy as PDTextDraw, so the two agree on what counts as covered. A count of 0
// gives false.
bool hasHighlight(const Machine& machine, int32_t first, size_t count) {
    const auto highlights = machine.highlights();
    return std::any_of(highlights.begin(), highlights.end(), [&](const PDContentHighlight& highlight) {
        const Range range = coveredBy(highlight, first, count);
        return range.first < range.end;
    });
}

void PDTextDraw(Machine& machine, const PDTextGlyphRun& run, int32_t first) {
    const size_t count = run.codes.size();
    for (size_t done = 0; done < count;) {
        // The highlight that begins soonest. One that begins inside another is passed over.
        const PDContentHighlight* next = nullptr;
        // Stands for no highlight: the rest of the run is then drawn plain and `done` reaches
        // `count`, which ends the loop.
        Range nextRange{count, count};
        for (const PDContentHighlight& highlight : machine.highlights()) {
            const Range range = coveredBy(highlight, first, count);
            // A found range is not empty and starts at `done` or later, so each pass moves
            // forward. Of two that begin together, the one listed first wins. With ranges {2, 6}
            // and {4, 9}, the second is skipped and the codes from 6 on are plain.
            if (range.first >= done && range.first < std::min(range.end, nextRange.first)) {
                next = &highlight;
                nextRange = range;
            }
        }
        if (done < nextRange.first) drawPlain(machine, run.part(done, nextRange.first));
        if (next) drawHighlighted(machine, run.part(nextRange.first, nextRange.end), *next);
        done = nextRange.end;
    }
}

void PDTextClipApply(Machine& machine) {
    KeptRuns& clip = machine.textWorkspace->clip;
    if (canRenderText(machine) && !clip.runs().empty()) clipToText(machine, clip.runs());
    PDGState& state = machine.state();
    // Counted even when there was nothing to clip to. The sum is made as an int, so it stops at
    // the greatest int16_t and does not wrap.
    state.clipCount = saturate<int16_t>(state.clipCount + 1);
    state.text.clipPending = false;
    // Comes last, because the runs handed to clipToText live in this store.
    clip.clear();
}

}  // namespace vern::content
