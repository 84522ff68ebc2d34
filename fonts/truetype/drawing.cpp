/*
 * Draws strings of a TrueType face on a device context or a bitmap, and delivers glyph outlines as
 * path calls. The target, the colour and the matrix are tested in turn, and each can end a request
 * before anything is drawn. What passes is reduced to a quarter-turn direction, a size in pixels
 * and whole-pixel advances, and drawn with a font from the server's cache. The advances lie in a
 * buffer of the server state that the next string overwrites, so a run has to be drawn before
 * another is prepared.
 */
#include "fonts/truetype/drawing.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/surface.h"
#include "support/geometry/fixed.h"

namespace vern::fonts {
namespace {

using gdi::Direction;

// A step on the device, as a reader of the text sees it.
struct TextStep {
    int64_t forward, up;
};

// Device v grows downwards, hence the minus signs: for text that runs Up, a step of h 0 and v -5
// is 5 forward and 0 up.
TextStep seenFrom(Direction direction, int64_t h, int64_t v) {
    switch (direction) {
    case Direction::Right: return {h, -v};
    case Direction::Up: return {-v, -h};
    case Direction::Left: return {-h, v};
    case Direction::Down: return {v, h};
    }
    return {};
}

// Rounds to the nearest pixel, halves upwards: 2.5 gives 3 and -2.5 gives -2.
int64_t toPixels(int64_t fixed) { return (fixed + kFixedHalf) >> kFixedShift; }

// What the platform can make of a text matrix.
struct Posture {
    gdi::FontSize size;
    bool isSlanted;
};

std::optional<Posture> postureOf(const FixedMatrix& m) {
    // The sign of a decides first, and b only when a is 0. A tilted baseline gets a direction too,
    // but fails isLevel below because its up part is not 0; with a and b both 0, forward is 0 and
    // it fails as well.
    const Direction direction = m.a > 0   ? Direction::Right
                                : m.a < 0 ? Direction::Left
                                : m.b < 0 ? Direction::Up
                                          : Direction::Down;
    const TextStep baseline = seenFrom(direction, m.a, m.b), stem = seenFrom(direction, m.c, m.d);
    const bool isLevel = baseline.forward > 0 && baseline.up == 0;
    // With a stem that rises 12, a lean of 5 counts as a slant and one of 6 is too much. A
    // backward lean is neither slanted nor zero, so it is refused.
    const bool isSlanted = stem.forward > 0 && stem.forward < stem.up / 2;
    if (!isLevel || stem.up <= 0 || (stem.forward != 0 && !isSlanted)) return std::nullopt;

    // A length of 0.3 pixels rounds to 0 and is raised to 1, so no size is ever zero.
    const auto emSize = [](int64_t length) { return std::max(int(toPixels(length)), 1); };
    return Posture{{emSize(baseline.forward), emSize(stem.up), direction}, isSlanted};
}

// Rounding the running sum keeps every glyph within half a pixel of its place.
std::span<const int32_t> inPixels(std::span<const FixedPoint> advances, Direction direction, Vector<int32_t>& buffer) {
    // Three advances of 2.4 have the running sums 2.4, 4.8 and 7.2, which round to 2, 5 and 7 and
    // give steps of 2, 3 and 2. Rounded one by one they would add up to 6. The span returned
    // points into `buffer` and ends with its next resize.
    buffer.resize(advances.size());
    int64_t sum = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
        const int64_t before = toPixels(sum);
        sum += seenFrom(direction, advances[i].h, advances[i].v).forward;
        buffer[i] = int32_t(toPixels(sum) - before);
    }
    return buffer;
}

// The bias decides how fractions fall. With 16 fraction bits, a half gives 127 without bias and
// 128 with a bias of 255, while the full level gives 255 either way.
uint8_t toByte(int64_t level, Fixed bias) {
    return uint8_t((std::clamp<int64_t>(level, 0, kFixedOne) + bias) * UINT8_MAX >> kFixedShift);
}

// Nothing for a colour that would need calibrating. A caller that gives no components asks for black.
std::optional<gdi::Rgb> colorOf(const FSShowRequest& request) {
    if (request.noColor || !request.color) return gdi::kBlack;
    const Fixed* c = request.color;
    const auto light = [](int64_t level) { return toByte(level, UINT8_MAX); };
    // Ink and black can add up to more than one: 0.7 and 0.5 leave -0.2, which toByte clamps to 0.
    // c[3] is read only when this is called, so the other colour kinds need not supply it.
    const auto ink = [&](Fixed level) { return light(kFixedOne - int64_t{level} - c[3]); };
    switch (request.colorKind) {
    case FSColorKind::DeviceGray: return gdi::Rgb{toByte(c[0], 0), toByte(c[0], 0), toByte(c[0], 0)};
    case FSColorKind::DeviceRGB: return gdi::Rgb{light(c[0]), light(c[1]), light(c[2])};
    case FSColorKind::DeviceCMYK: return gdi::Rgb{ink(c[0]), ink(c[1]), ink(c[2])};
    default: return std::nullopt;
    }
}

gdi::Pixmap pixelsOf(const FSShowRequest& request) {
    if (request.targetIsDC) return static_cast<HDC>(request.target)->target;
    // The caller asks for white, to have the bits set.
    const auto& [bounds, rowBytes, bits] = *static_cast<const FSBitmapTarget*>(request.target);
    // A row holds eight pixels to the byte, so bounds 100 wide over rows of 12 bytes are cut to
    // 96.
    const int width = int(std::min<int64_t>(bounds.right - bounds.left, int64_t{rowBytes} * 8));
    return {bits, rowBytes, {0, 0, width, bounds.yMax - bounds.yMin}, gdi::PixelFormat::SetIsPaper};
}

// Glyphs stand on whole pixels, up to a pixel before their place, and each step is rounded to within half a pixel.
void tellReach(FSGlyphReach& reach, const gdi::Box& aboutPixel) {
    constexpr int kSlack = 1;
    // Edges too far out for Fixed stop at its limit instead of wrapping round to the other side.
    const auto edge = [](int pixels) { return saturate<Fixed>(int64_t{pixels} * kFixedOne); };
    reach.include(edge(aboutPixel.left - kSlack), edge(aboutPixel.top - kSlack), edge(aboutPixel.right + kSlack),
                  edge(aboutPixel.bottom + kSlack));
}

// Needs font.face to be set. The italic face is made for the first slanted text and kept in the
// record for later strings.
const gdi::Face& faceFor(TTFaceRec& font, const Posture& posture) {
    if (!posture.isSlanted) return *font.face;
    if (!font.italic) font.italic = font.face->italic();
    return *font.italic;
}

}  // namespace

ShowResult TTServerDrawText(TTServerState& server, TTFaceRec& font, FSFontServerProcs::Codes codes,
                            const FixedPoint* advances, const FSShowRequest& request) {
    const FixedMatrix& matrix = *request.matrix;
    const Rect16* clip = request.clip;
    if (!request.target || (clip && request.targetIsDC)) return ShowResult::Failed;

    const gdi::Pixmap pixels = pixelsOf(request);
    const auto color = colorOf(request);
    // A one-bit context can show only black and white, so any other colour is declined.
    if (!color || (request.targetIsDC && pixels.isMono() && color != gdi::kBlack && color != gdi::kWhite))
        return ShowResult::Declined;

    const auto posture = postureOf(matrix);
    // A clip is accepted only for text that runs to the right, where a is positive.
    if (!posture || (clip && matrix.a <= 0)) return ShowResult::Failed;

    gdi::TextRun run{fixedFloor(matrix.h), fixedFloor(matrix.v), codes};
    if (advances) run.advances = inPixels({advances, codes.size()}, posture->size.direction, server.advances);
    const gdi::Box reach =
        server.fonts.select(request.targetIsDC ? request.target : nullptr, faceFor(font, *posture), posture->size)
            .draw(run, pixels, *color,
                  clip ? gdi::Box{clip->left, clip->yMax, clip->right, clip->yMin} : pixels.bounds);
    // An empty box is held back because the slack in tellReach would give it an area.
    if (request.reach && !reach.empty()) tellReach(*request.reach, reach);
    return ShowResult::Shown;
}

void TTServerTraceOutline(const gdi::Face& face, uint8_t code, const FixedMatrix& matrix, const FSPathProcs& path,
                          void* client) {
    // Only a to d are applied. Leaving out h and v is what keeps the points relative to the
    // glyph's origin.
    const auto placed = [&](gdi::Outline::Point p) {
        return FixedPoint{doubleToFixed(p.x * fixedToDouble(matrix.a) + p.y * fixedToDouble(matrix.c)),
                          doubleToFixed(p.x * fixedToDouble(matrix.b) + p.y * fixedToDouble(matrix.d))};
    };
    const gdi::Outline outline = face.outline(code);
    for (const auto& [verb, points] : outline.segments) {
        // All three points are converted whatever the verb, so each segment must carry three,
        // though Move and Line pass on only the first and Close none.
        const FixedPoint p[] = {placed(points[0]), placed(points[1]), placed(points[2])};
        switch (verb) {
        case gdi::Outline::Verb::Move: path.moveTo(client, p); break;
        case gdi::Outline::Verb::Line: path.lineTo(client, p); break;
        case gdi::Outline::Verb::Curve: path.curveTo(client, &p[0], &p[1], &p[2]); break;
        case gdi::Outline::Verb::Close: path.closePath(client); break;
        }
    }
}

}  // namespace vern::fonts
