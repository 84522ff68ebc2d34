#include "fontengine/handler/renderer.h"

#include <algorithm>
#include <cmath>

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

// Tells the caller where a glyph's ink lies about its origin, drawn whole or cut by the target. `origin` is the pen
// seen from the bitmap's top left corner. The bitmap stands on the pixel nearest to where that puts it, and so never
// beyond the whole pixels that hold its place.
inline void noteReach(const FSShowRequest& request, FixedPoint origin, int32_t width, int32_t height) {
    if (!request.reach) [[unlikely]]
        return;
    const int64_t left = -int64_t{origin.h}, top = -int64_t{origin.v};
    request.reach->include(saturate<Fixed>(left), saturate<Fixed>(top),
                           saturate<Fixed>(left + int64_t{width} * kFixedOne),
                           saturate<Fixed>(top + int64_t{height} * kFixedOne));
}

void place(GlyphBatch& batch, const GlyphImage& image, FixedPoint pen, const FSShowRequest& request) {
    noteReach(request, image.origin, image.bitmap.width, image.bitmap.height);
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

// Whether an em covers as much as a pixel.
bool hasArea(const FixedMatrix& m) {
    return std::abs(fixedToDouble(m.a) * fixedToDouble(m.d) - fixedToDouble(m.b) * fixedToDouble(m.c)) >= 1;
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
            place(batch, *image, pen, request);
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

// Three ways, each for glyphs that are too large for the one before: as a hinted bitmap, from runs, as an outline.
T1Renderer::Advance T1Renderer::drawUncached(const Line& line, GlyphIndex glyph, FixedPoint pen) {
    const auto prepared = T1RenderPrepareFont(scaler_, line.instance, *line.request.matrix, glyph);
    if (!prepared) return std::nullopt;
    Job job{line, glyph, *prepared, pen};

    Result result = prepared->outlineOnly ? Result::TooLarge : drawAsBitmap(job);
    if (isTooMuch(result) && !prepared->outlineOnly) result = drawFromRuns(job);
    if (isTooMuch(result) && result != Result::NoMemory) result = drawAsOutline(job);
    return advanceIf(result, job.metrics);
}

Result T1Renderer::drawAsBitmap(Job& job) {
    const Result result = scaler_.renderGlyph(job.prepared.glyph, job.metrics, scratch_);
    if (result != Result::Ok) return result;
    if (const RasterFont& font = job.prepared.glyph.prepared; font.forceBoldApplies()) embolden(font.emboldening());
    keepAndPlace(job);
    return Result::Ok;
}

Result T1Renderer::drawFromRuns(Job& job) {
    RunArray runs;
    Result result = scaler_.scanOutline(job.prepared.glyph, job.metrics, runs);
    if (result != Result::Ok) return result;
    const PixelBox& ink = runs.bounds();
    if (size_t(glyphRowBytes(ink.width())) * ink.height() > render_.rasterSizeLimit) return drawInStrips(job, runs);
    result = runsToBitmap(runs, ink, scratch_);
    if (result == Result::Ok) keepAndPlace(job);
    return result;
}

void T1Renderer::keepAndPlace(const Job& job) {
    const GlyphImage image = imageOf(scratch_, job.prepared.offset, job.metrics.deviceAdvance);
    cache_.put(job.line.key, job.glyph, image);
    place(job.line.batch, image, job.pen, job.line.request);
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

Result T1Renderer::drawInStrips(const Job& job, const RunArray& runs) {
    GlyphBatch& batch = job.line.batch;
    const FixedPoint origin = moved(job.pen, job.prepared.offset);
    const int32_t x = fixedRound(origin.h), y = fixedRound(origin.v);
    const PixelBox& ink = runs.bounds();
    noteReach(job.line.request,
              {saturatingSub(job.pen.h, intToFixed(x + ink.xMin)), saturatingSub(job.pen.v, intToFixed(y + ink.yMin))},
              ink.width(), ink.height());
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

Result T1Renderer::drawAsOutline(Job& job) {
    const FSShowRequest& request = job.line.request;
    const T1DeviceProcs* device = request.targetIsDC ? render_.device : nullptr;
    if (!device || !device->outline) {
        // A glyph with no area is not missed. For any other the caller must hear that it has to find another way.
        return hasArea(*request.matrix) ? Result::TooLarge : scaler_.glyphMetrics(job.prepared.glyph, job.metrics);
    }

    PathRelay relay(*device->outline, request.target, moved(job.pen, job.prepared.offset));
    device->beginOutline(request);
    const Result result = scaler_.glyphOutline(job.prepared.glyph, job.metrics, relay);
    device->endOutline(request.target);
    return result;
}

}  // namespace vern::fontengine
