/*
 * Replaces text below a size limit with a plain bar along its baseline. PDTextDrawGreeked decides,
 * packs the place and width of the element into a PDGreekRec, and passes it through GFShowText to
 * PDTextGreekShow and on to drawBar, which picks the simplest way of filling that the position,
 * clip and paint allow. The element must have been measured first, because its start, width and
 * drawn length are read from its record.
 */
#include "content/text/greeking.h"

#include <vern/fonts/text_server.h>

#include "content/machine.h"
#include "content/operators/color.h"
#include "content/rectangle_path.h"
#include "content/text/layout.h"
#include "content/text/renderers.h"

namespace vern::content {
namespace {

using namespace graphics;

// What black text amounts to from afar.
constexpr Fixed kBarGray = 0x9999;

struct PDGreekRec {
    Machine& machine;
    FixedMatrix matrix;  // from ems to user space
    Fixed width;
};

// Text that strokes takes the stroke paint, even if it fills too. Only black is lightened, and a
// black that paints nothing is passed on unchanged so that drawBar can stop on it.
Paint PDTextGreekColor(const PDGState& state) {
    const Paint& paint = state.text.strokes() ? state.stroke : state.fill;
    return GFColorIsBlack(paint.color) && !paint.paintsNothing ? Paint{.color = grayColor(kBarGray)} : paint;
}

// Rounds each edge by itself: edges at 10.4 and 12.6 become 10 and 13.
Rect16 nearestPixels(const FixedRect& rect) {
    const auto pixel = [](Fixed at) { return saturate<int16_t>(fixedRound(at)); };
    return {pixel(rect.left), pixel(rect.bottom), pixel(rect.right), pixel(rect.top)};
}

bool fillThroughServer(const Machine& machine, Rect16 bar, const Paint& paint) {
    const FSTextServer server = machine.setup.textServer;
    const Rect16 rect = upsideDown(bar);
    // The kind is tested first, so the server is only looked into when it is of the kind that may
    // fill. False sends drawBar on to the port.
    return machine.environment.textServerKind == kFSTextServerDC && server->fillRect && serverTakesColor(paint) &&
           callHost(server->fillRect, server, &rect, paint.family, paint.color.components);
}

void fillAsPath(GFPort port, const FixedMatrix& matrix, const FixedRect& bar) {
    GFGSave(port);
    // The bar is given in ems and turned by the matrix, so slanted text gets a slanted bar; the
    // restore then drops the matrix again.
    GFConcat(port, &matrix);
    setRectanglePath(port, bar);
    GFFill(port);
    GFGRestore(port);
}

void drawBar(const PDGreekRec& text, uint32_t flags, GFPort port, Rect16 clipBox, const FixedMatrix& device) {
    Machine& machine = text.machine;
    const PDFontRec& font = *machine.text().font;
    const FixedMatrix matrix = concat(device, text.matrix);
    // Half the height of the font's box, standing on the baseline: a box 1 em high gives a bar of
    // 0.5 em.
    const FixedRect bar{0, heightOf(font) / 2, text.width, 0}, onDevice = saturatedBox(matrix, bar);
    const auto clipMode = clipModeOf(enclosingRect16(onDevice), flags, port, clipBox);
    if (!clipMode) return;

    const Paint paint = PDTextGreekColor(machine.state());
    if (paint.paintsNothing) return;
    // True for text that is unturned or turned by quarters. Only then is the box on the device the
    // bar itself and not something larger around it.
    const bool liesAlongAxis = (matrix.b | matrix.c) == 0 || (matrix.a | matrix.d) == 0;
    // The server gets a rectangle and no clip, so it is used only where no clipping is needed.
    if (liesAlongAxis && *clipMode == kFSClipNone && fillThroughServer(machine, nearestPixels(onDevice), paint)) return;

    PDContentSetDeviceColor(machine, paint);
    if (liesAlongAxis && machine.environment.portHasPixels) return GFFillDeviceRect(port, nearestPixels(onDevice));
    // Takes the text's matrix without `device`, which the port applies itself.
    fillAsPath(port, text.matrix, bar);
}

// A bar that cannot be drawn is not worth an error.
bool PDTextGreekShow(void* client, uint32_t flags, GFPort port, const Rect16& clipBox, const FixedMatrix& device) {
    caught([&] { drawBar(*static_cast<const PDGreekRec*>(client), flags, port, clipBox, device); });
    return true;
}

}  // namespace

bool PDTextIsGreeked(const Machine& machine, Fixed threshold) {
    const TextState& text = machine.text();
    if (threshold == 0 || text.clips()) return false;
    const FixedPoint size = sizeVector(PDTextGetRenderMatrix(text), heightOf(*text.font));
    // Measured as a length, so turning the page changes nothing. A box of 1.2 em at size 4, under
    // a CTM that halves and a scale of 1, is 2.4 high: greeked at a threshold of 3, but not at 2.
    return fixedMul(lengthOf(deltaTransform(machine.state().ctm, size)), machine.setup.scale) <= threshold;
}

bool PDTextDrawGreeked(Machine& machine, Element element) {
    const bool isInGlyph = machine.text().depth > 1;
    if (!PDTextIsGreeked(machine, machine.environment.greekThreshold) || !canRenderText(machine) || isInGlyph)
        return false;

    const PDTextRec& record = element.text();
    // The operator is tested first because an array has no single string to read. A lone space
    // leaves no bar, yet counts as drawn.
    const bool isLoneSpace = element.op() != Op::ShowArray && record.drawnLength == 1 && element.string()[0] == ' ';
    if (isLoneSpace) return true;

    PDGreekRec text{machine, PDTextGetRenderMatrix(machine.text(), record.start), record.width};
    GFBeginDrawing(machine.port(), true);
    // PDTextGreekShow catches what drawBar throws, so such an error does not skip the closing
    // GFBeginDrawing.
    GFShowText(machine.port(), {PDTextGreekShow, nullptr, nullptr}, &text, GFTextMode::Paint);
    GFBeginDrawing(machine.port(), false);
    return true;
}

}  // namespace vern::content
