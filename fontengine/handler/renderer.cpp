#include "fontengine/handler/renderer.h"

#include <algorithm>

#include "fontengine/handler/glyph_batch.h"

namespace vern::fontengine {
namespace {

using fonts::FSPathProcs;
using fonts::FSShowRequest;

// Real fonts ask for a pixel or two.
constexpr int32_t kMaxEmboldening = 16;

// The pen comes to rest at the edge of device space: were it to wrap, a long line would come back in on the far side.
constexpr FixedPoint moved(FixedPoint point, FixedPoint by) {
    return {saturatingAdd(point.h, by.h), saturatingAdd(point.v, by.v)};
}

constexpr int32_t pixelAt(Fixed pen, Fixed origin) {
    return int32_t((int64_t{pen} - origin + kFixedHalf) >> kFixedShift);
}

void place(GlyphBatch& batch, const GlyphImage& image, FixedPoint pen) {
    batch.place(image.bitmap, pixelAt(pen.h, image.origin.h), pixelAt(pen.v, image.origin.v));
}

T1GlyphBitmap viewOf(const GlyphBitmap& bitmap) {
    return {bitmap.bits, bitmap.rowBytes(), bitmap.box.width(), bitmap.box.height()};
}

GlyphImage imageOf(const GlyphBitmap& bitmap, FixedPoint offset, FixedPoint advance) {
    const FixedPoint origin{saturatingSub(intToFixed(-bitmap.box.xMin), offset.h),
                            saturatingSub(intToFixed(-bitmap.box.yMin), offset.v)};
    return {viewOf(bitmap), origin, advance};
}

// The glyph is sound, but too much for the way in which it was to be drawn.
bool isTooMuch(Result result) {
    return result == Result::TooLarge || result == Result::NoRoom || result == Result::ScanBufferFull ||
           result == Result::NoMemory;
}

T1Renderer::Advance advanceIf(Result result, const GlyphMetrics& metrics) {
    if (result != Result::Ok) return std::nullopt;
    return metrics.deviceAdvance;
}

// Passes an outline on to a caller's procedures, moved to `origin`.
class PathRelay final : public PathSink {
public:
    PathRelay(const FSPathProcs& procs, void* client, FixedPoint origin)
        : procs_(procs), client_(client), origin_(origin) {}

    void begin() override { call(procs_.newPath); }
    void moveTo(FixedPoint to) override { call(procs_.moveTo, to); }
    void lineTo(FixedPoint to) override { call(procs_.lineTo, to); }
    void curveTo(FixedPoint, FixedPoint control1, FixedPoint control2, FixedPoint to) override {
        call(procs_.curveTo, control1, control2, to);
    }
    void closePath() override { call(procs_.closePath); }

private:
    template <class Proc, class... Points>
    void call(Proc proc, Points... points) {
        if (proc) callHost(proc, client_, &(points = moved(points, origin_))...);
    }

    const FSPathProcs& procs_;
    void* client_;
    FixedPoint origin_;
};

}  // namespace

T1Renderer::Advance T1Renderer::renderGlyphs(T1Instance& instance, Bytes codes, const FixedPoint* advances,
                                             const FSShowRequest& request) {
    if (instance.hasFailed() || (request.targetIsDC ? !render_.device : !request.target)) return std::nullopt;
    const FixedMatrix& matrix = *request.matrix;
    const CodeMap& codeMap = instance.codeMap();
    GlyphBatch batch(request, request.targetIsDC ? render_.device : nullptr);
    const Line line{instance, request, {instance.key(), matrix.a, matrix.b, matrix.c, matrix.d}, batch};

    const Strike* strike = cache_.find(line.key);
    FixedPoint pen{matrix.h, matrix.v};
    for (size_t i = 0; i < codes.size(); ++i) {
        const GlyphIndex glyph = codeMap[codes[i]];
        Advance advance;
        if (const auto image = strike ? strike->find(glyph) : std::nullopt) [[likely]] {
            place(batch, *image, pen);
            advance = image->advance;
        } else {
            batch.flush();  // What waits in it points into the cache, which is about to change.
            advance = drawUncached(line, glyph, pen);
            if (!advance) return std::nullopt;
            strike = cache_.find(line.key);
        }
        pen = moved(pen, advances ? advances[i] : *advance);
    }
    batch.flush();
    return FixedPoint{saturatingSub(pen.h, matrix.h), saturatingSub(pen.v, matrix.v)};
}

T1Renderer::Advance T1Renderer::renderOutline(T1Instance& instance, GlyphIndex glyph, const FixedMatrix& matrix,
                                              const FSPathProcs& path, void* client) {
    const auto prepared = T1RenderPrepareFont(scaler_, instance, matrix, glyph);
    if (!prepared) return std::nullopt;
    GlyphMetrics metrics;
    PathRelay relay(path, client, prepared->offset);
    return advanceIf(scaler_.glyphOutline(prepared->glyph, metrics, relay), metrics);
}

T1Renderer::Advance T1Renderer::measure(T1Instance& instance, GlyphIndex glyph, const FixedMatrix& matrix) {
    const auto prepared = T1RenderPrepareFont(scaler_, instance, matrix, glyph);
    if (!prepared) return std::nullopt;
    GlyphMetrics metrics;
    return advanceIf(scaler_.glyphMetrics(prepared->glyph, metrics), metrics);
}

// As one bitmap, which is kept; if it is too large for that, in strips; if it is too large to scan, as an outline.
T1Renderer::Advance T1Renderer::drawUncached(const Line& line, GlyphIndex glyph, FixedPoint pen) {
    const auto prepared = T1RenderPrepareFont(scaler_, line.instance, *line.request.matrix, glyph);
    if (!prepared) return std::nullopt;
    GlyphMetrics metrics;
    if (prepared->outlineOnly) return advanceIf(drawAsOutline(*prepared, metrics, pen, line.request), metrics);

    Result result = scaler_.renderGlyph(prepared->glyph, metrics, scratch_);
    if (result == Result::Ok) {
        if (const RasterFont& font = prepared->glyph.prepared; font.forceBoldApplies()) embolden(font.emboldening());
        const GlyphImage image = imageOf(scratch_, prepared->offset, metrics.deviceAdvance);
        cache_.put(line.key, glyph, image);
        place(line.batch, image, pen);
    }
    if (isTooMuch(result)) result = drawInStrips(*prepared, metrics, pen, line.batch);
    // Most targets take no outlines, so going on for want of memory would lose the glyph without a word.
    if (isTooMuch(result) && result != Result::NoMemory) result = drawAsOutline(*prepared, metrics, pen, line.request);
    return advanceIf(result, metrics);
}

void T1Renderer::embolden(RasterFont::Emboldening by) {
    if (scratch_.box.empty()) return;
    const int32_t smear = std::min(by.x, kMaxEmboldening), thicken = std::min(by.y, kMaxEmboldening);
    GlyphBitmap bold{scratch_.box};
    bold.box.xLimit += smear;
    bold.box.yLimit += thicken;
    bold.bits.resize(size_t(bold.rowBytes()) * bold.box.height());
    BitmapEmbolden(viewOf(scratch_), {bold.bits, bold.rowBytes(), bold.box.width(), bold.box.height()}, smear, thicken);
    scratch_ = std::move(bold);
}

Result T1Renderer::drawInStrips(const PreparedGlyph& prepared, GlyphMetrics& metrics, FixedPoint pen,
                                GlyphBatch& batch) {
    RunArray runs;
    if (const Result result = scaler_.scanOutline(prepared.glyph, metrics, runs); result != Result::Ok) return result;

    const FixedPoint origin = moved(pen, prepared.offset);
    const int32_t x = fixedRound(origin.h), y = fixedRound(origin.v);
    const PixelBox& ink = runs.bounds();
    const T1Box shown = intersected({x + ink.xMin, x + ink.xLimit, y + ink.yMin, y + ink.yLimit}, batch.visible());
    if (shown.isEmpty()) return Result::Ok;

    const size_t rowBytes = glyphRowBytes(shown.xMax - shown.xMin);
    const auto rows = int32_t(std::clamp<size_t>(render_.rasterSizeLimit / rowBytes, 1, shown.yMax - shown.yMin));
    for (int32_t top = shown.yMin; top < shown.yMax; top += rows) {
        const PixelBox strip{shown.xMin - x, top - y, shown.xMax - x, std::min(top + rows, shown.yMax) - y};
        if (const Result result = runsToBitmap(runs, strip, scratch_); result != Result::Ok) return result;
        batch.place(viewOf(scratch_), shown.xMin, top);
        batch.flush();
    }
    return Result::Ok;
}

Result T1Renderer::drawAsOutline(const PreparedGlyph& prepared, GlyphMetrics& metrics, FixedPoint pen,
                                 const FSShowRequest& request) {
    const T1DeviceProcs* device = request.targetIsDC ? render_.device : nullptr;
    if (!device || !device->outline) return scaler_.glyphMetrics(prepared.glyph, metrics);

    PathRelay relay(*device->outline, request.target, moved(pen, prepared.offset));
    device->beginOutline(request);
    const Result result = scaler_.glyphOutline(prepared.glyph, metrics, relay);
    device->endOutline(request.target);
    return result;
}

}  // namespace vern::fontengine
