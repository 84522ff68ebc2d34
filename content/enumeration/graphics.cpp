// What a monitor can ask about the element that it was given: its state, its strings, its segments.
#include <algorithm>

#include "content/enumeration/handles.h"

using namespace vern;
using namespace vern::content;

namespace {

// In PDF, the numbers between the strings of a ShowArray are thousandths of a text space unit.
constexpr Fixed kUnitsPerEm = intToFixed(1000);

constexpr std::pair<PaintFlags, uint32_t> kPaintOps[] = {
    {kPaintClose, kPDPathClose},   {kPaintStroke, kPDPathStroke}, {kPaintFill, kPDPathFill},
    {kPaintEOFill, kPDPathEOFill}, {kPaintClip, kPDPathClip},     {kPaintEOClip, kPDPathEOClip},
};

PDGraphicRec& anyGraphic(PDGraphic graphic) { return tagged(graphic, Tag::Text, Tag::Path, Tag::InlineImage); }

// Unlike anyGraphic, this answers an unexpected tag with an empty box instead of raising. A null
// handle still raises, in tagOf.
FixedRect boxOf(PDGraphic graphic) {
    switch (tagOf(graphic)) {
    case Tag::Text: return toFixedRect(graphic->element.text().bounds);
    case Tag::Path: return toFixedRect(graphic->element.path().bounds);
    case Tag::InlineImage: return toFixedRect(graphic->element.xobject().bounds);
    default: return kEmptyRect;
    }
}

PDGraphicState published(const PDGState& state) {
    PDGraphicState copy{.ctm = state.ctm,
                        .fillSpace = state.fill.family,
                        .strokeSpace = state.stroke.family,
                        .flatness = state.flatness,
                        .lineJoin = state.lineJoin,
                        .dashPhase = state.dashPhase,
                        .dashCount = std::min<int32_t>(state.dashCount, kPDMaxDashes),
                        .lineCap = state.lineCap,
                        .lineWidth = state.lineWidth,
                        .miterLimit = state.miterLimit};
    std::ranges::copy(state.fill.color.components, copy.fillColor);
    std::ranges::copy(state.stroke.color.components, copy.strokeColor);
    // dashCount has already been cut to kPDMaxDashes, so a longer pattern is shortened instead of
    // overrunning the host's array. Places without a dash stay zero.
    std::copy_n(state.dashes.begin(), copy.dashCount, copy.dashes);
    return copy;
}

// The stamp goes into the font record itself and names the resource owner of the content now
// running, so it is renewed each time a font is handed out.
PDFont currentFont(const Machine& machine) { return stamped(machine.text().font, machine.resources.owner); }

bool PDPathEnumDispatch(const PDPathEnumMonitor& monitor, Op verb, const FixedPoint* p, void* clientData) {
    // Each verb reads a fixed number of points from p: one for a move or a line, two for the short
    // curves and the rectangle, three for a full curve. Closing reads none, so p need not point at
    // anything then.
    switch (verb) {
    case Op::MoveTo: return callSlot(monitor.moveTo, p, clientData);
    case Op::LineTo: return callSlot(monitor.lineTo, p, clientData);
    case Op::CurveTo: return callSlot(monitor.curveTo, p, p + 1, p + 2, clientData);
    case Op::CurveToV: return callSlot(monitor.curveToV, p, p + 1, clientData);
    case Op::CurveToY: return callSlot(monitor.curveToY, p, p + 1, clientData);
    case Op::Rectangle: return callSlot(monitor.rect, p, p + 1, clientData);
    default: return callSlot(monitor.closePath, clientData);
    }
}

}  // namespace

void PDGraphicGetBBox(PDGraphic graphic, FixedRect* box) {
    entry([&] { required(box) = boxOf(graphic); });
}

void PDGraphicGetCurrentMatrix(PDGraphic graphic, FixedMatrix* matrix) {
    entry([&] { required(matrix) = anyGraphic(graphic).machine.state().ctm; });
}

void PDGraphicGetState(PDGraphic graphic, PDGraphicState* state, uint32_t size) {
    entry([&] {
        // The whole structure is written, so a smaller one is refused.
        requireArgument(size >= sizeof *state);
        *state = published(anyGraphic(graphic).machine.state());
    });
}

// ---- Text

void PDTextEnum(PDText text, PDTextEnumProc proc, void* clientData) {
    entry([&] {
        const Machine& machine = anyGraphic(text).machine;
        const Element element = text->element;
        // Paths and inline images pass the check above but hold no strings, so they end here
        // without a call.
        if (text->tag != Tag::Text) return;

        const PDFont font = currentFont(machine);
        Fixed adjustment = 0;
        const auto offer = [&](Bytes string) {
            return callSlot(proc, font, asText(string).data(), int32_t(string.size()), adjustment, clientData);
        };
        if (element.op() != Op::ShowArray) {
            offer(element.string());
            return;
        }
        // A number is held back and handed over with the string after it. If the host refuses a
        // string, only this enumeration ends; the run itself goes on.
        for (const ArrayItem item : element.items()) {
            // A positive number pulls the next string back, hence the minus: 250 becomes -0.25 at
            // a horizontal scale of 1, and -0.125 at a scale of 0.5.
            if (item.isNumber())
                adjustment = fixedMul(-fixedDiv(item.value, kUnitsPerEm), machine.text().horizontalScale);
            else if (!offer(element.string(item)))
                return;
        }
    });
}

void PDTextGetState(PDText text, PDTextState* state, uint32_t size) {
    entry([&] {
        // A structure that ends just before textMatrix is accepted too.
        requireArgument(size >= offsetof(PDTextState, textMatrix));
        const Machine& machine = anyGraphic(text).machine;
        const TextState& now = machine.text();
        const PDTextState whole{.font = currentFont(machine),
                                .charSpacing = now.charSpacing,
                                .wordSpacing = now.wordSpacing,
                                .horizontalScale = now.horizontalScale,
                                .leading = now.leading,
                                .rise = now.rise,
                                .fontSize = now.size,
                                .renderMode = now.renderMode,
                                .textMatrix = now.matrix};
        // Copies no more than the caller has room for and no more than there is: a short structure
        // goes without its last fields, and a longer one keeps its tail unchanged.
        std::memcpy(state, &whole, std::min<size_t>(size, sizeof whole));
    });
}

// ---- Paths

void PDPathEnum(PDPath path, const PDPathEnumMonitor* monitor, void* clientData) {
    entry([&] {
        requireArgument(monitor != nullptr);
        const auto offer = [&](Op verb, std::span<const FixedPoint> points) {
            return PDPathEnumDispatch(*monitor, verb, points.data(), clientData);
        };
        // A refusal here stops the whole run, not just this path: the flag ends the loop in
        // Driver::advance, and draw then abandons the run.
        if (!tagged(path, Tag::Path).element.walkPath(offer)) path->machine.stopped = true;
    });
}

uint32_t PDPathGetPaintOp(PDPath path) {
    return entry([&] {
        const uint8_t flags = tagged(path, Tag::Path).element.path().paint;
        uint32_t operation = 0;
        // Flags combine: a path that is closed and stroked gives kPDPathClose | kPDPathStroke, and
        // one with no flag set gives 0.
        for (const auto& [flag, bit] : kPaintOps) operation |= flags & flag ? bit : 0;
        return operation;
    });
}
