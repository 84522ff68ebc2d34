/*
 * Caches prepared fonts and runs glyphs through the interpreter into one of two sinks. Bitmaps and
 * boxes go straight to the glyph scanner, while outlines, and runs scanned from them, are first
 * recorded whole and then replayed. An accented glyph shows itself only after a first pass, and
 * its two parts are then interpreted separately. The glyph methods other than glyphMetrics share
 * one workspace, which withWorkspace lends to a single call at a time.
 */
#include "fontengine/raster/scaler.h"

#include <algorithm>

#include "fontengine/raster/charstring/interpreter.h"
#include "fontengine/raster/hints/hinter.h"
#include "fontengine/raster/recorded_path.h"
#include "fontengine/raster/scan/glyph_scanner.h"
#include "fontengine/raster/scan/outline_scanner.h"

namespace vern::fontengine {
namespace {

RasterOptions checked(RasterOptions options) {
    // PixelBox::alignedTo masks with the factor, so it has to be a power of two.
    if (options.oversampling != 1 && options.oversampling != 2 && options.oversampling != 4) {
        CantHappen();
        options.oversampling = 1;
    }
    return options;
}

FixedMatrix oversampled(const FixedMatrix& m, Wide factor) {
    return {narrow(m.a * factor), narrow(m.b * factor), narrow(m.c * factor),
            narrow(m.d * factor), narrow(m.h * factor), narrow(m.v * factor)};
}

// Weights that are not given come from the font's blend, and any shortfall is filled with zeros.
// With fewer than two masters the result is all zero, so stray weights cannot split the cache.
WeightVector weightsOf(const LoadedFont& font, std::span<const Fixed> given) {
    const size_t masters = font.desc().masters.size();
    if (masters < 2) return {};
    if (given.empty() && font.blend()) given = font.blend()->weightVector;
    WeightVector weights{};
    std::copy_n(given.begin(), std::min(given.size(), masters), weights.begin());
    return weights;
}

}  // namespace

// Storage that every glyph uses again, so that a glyph seldom allocates.
struct Scaler::Workspace {
    std::optional<Accent> interpret(const Glyph& glyph, GlyphIndex index, GlyphMetrics& metrics, PathSink& sink,
                                    Hinting hinting);
    void record(const Glyph& glyph, GlyphMetrics& metrics, Hinting hinting);
    void scanComponent(const Glyph& glyph, GlyphIndex index, GlyphMetrics own, RunArray& componentRuns);
    PixelBox scanGlyph(const Glyph& glyph, GlyphMetrics& metrics);

    Hinter hinter;
    RecordedPath path;
    GlyphScanner glyphScanner;
    RunArray runs, baseRuns, accentRuns;
};

std::optional<Accent> Scaler::Workspace::interpret(const Glyph& glyph, GlyphIndex index, GlyphMetrics& metrics,
                                                   PathSink& sink, Hinting hinting) {
    return drawGlyph(glyph.font, glyph.prepared, glyph.font.charString(index), hinting, hinter, metrics, sink);
}

void Scaler::Workspace::record(const Glyph& glyph, GlyphMetrics& metrics, Hinting hinting) {
    // The first pass tells whether the glyph is a composite. If it is not, `path` already holds
    // the finished outline.
    path.clear();
    const std::optional<Accent> accent = interpret(glyph, glyph.index, metrics, path, hinting);
    if (!accent) return;

    // `own` is a copy, so a component's metrics never replace those of the whole glyph.
    const auto recordComponent = [&](GlyphIndex index, GlyphMetrics own, Point offset) {
        path.startComponent(offset);
        if (interpret(glyph, index, own, path, hinting)) fail(Result::NestedAccent);
    };
    // startComponent keeps what is already recorded, so anything left by the first pass has to go
    // before it.
    path.clear();
    recordComponent(accent->accent, {}, accent->deviceOffset);
    recordComponent(accent->base, metrics, {});
}

void Scaler::Workspace::scanComponent(const Glyph& glyph, GlyphIndex index, GlyphMetrics own, RunArray& componentRuns) {
    if (interpret(glyph, index, own, glyphScanner, Hinting::On)) fail(Result::Failed);
    glyphScanner.toRuns(componentRuns);
}

// Leaves the glyph in `runs` and answers the box of its bitmap.
PixelBox Scaler::Workspace::scanGlyph(const Glyph& glyph, GlyphMetrics& metrics) {
    // Applies to scanned glyphs only; record sets no such limit on outlines.
    if (glyph.prepared.size >= kBitmapSizeLimit) fail(Result::TooLarge);
    glyphScanner.configure(ScanSettings::of(glyph.prepared));

    if (const auto accent = interpret(glyph, glyph.index, metrics, glyphScanner, Hinting::On)) {
        // Each part is fitted to the grid on its own, so the accent may move by whole pixels only.
        scanComponent(glyph, accent->accent, {}, accentRuns);
        scanComponent(glyph, accent->base, metrics, baseRuns);
        // An offset of 2.6 pixels moves the accent by 3. The parts have arrays of their own
        // because merge clears its target before reading them.
        runs.merge(baseRuns, accentRuns, nearestBoundary(accent->deviceOffset.x),
                   nearestBoundary(accent->deviceOffset.y));
    } else {
        glyphScanner.toRuns(runs);
    }

    // The font's size says nothing of a glyph that strays far outside its em.
    constexpr int64_t kMaxBitmapPixels = int64_t{1} << 22;
    // The limit equals 2048 by 2048 pixels, and the product is taken in 64 bits so that it cannot
    // overflow.
    if (int64_t{runs.bounds().width()} * runs.bounds().height() > kMaxBitmapPixels) fail(Result::NoRoom);
    // Whole output pixels are needed: at an oversampling of 4, columns 5 to 18 widen to 4 to 20.
    return runs.bounds().alignedTo(glyph.prepared.options.oversampling);
}

// Defined here, where Workspace is a complete type.
Scaler::Scaler() = default;
Scaler::~Scaler() = default;

// A sink or a memory callback that calls back in must not find the workspace half used.
template <class Work>
Result Scaler::withWorkspace(Work&& work) {
    if (busy_) return Result::WrongState;
    // The destructor clears the flag on every way out, including a failure that unwinds.
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{busy_ = true};

    return resultOf([&] {
        // Made on first use, inside resultOf, so that a failed allocation becomes a Result and the
        // next call can try again.
        if (!workspace_) workspace_ = make<Workspace>();
        return work(*workspace_);
    });
}

Result Scaler::prepareFont(const LoadedFont& font, uint32_t fontId, const FixedMatrix& matrix,
                           std::span<const Fixed> weights, RasterFont*& prepared, const RasterOptions& options) {
    prepared = nullptr;
    // A glyph being drawn uses a font from this cache, and preparing another could overwrite it.
    if (busy_) return Result::WrongState;

    const RasterOptions wanted = checked(options);
    const FixedMatrix device = concatenate(font.desc().fontMatrix, oversampled(matrix, wanted.oversampling));
    PreparedFont key{fontId, {device.a, device.b, device.c, device.d}, weightsOf(font, weights), wanted, {}};

    auto entry = std::find_if(prepared_.begin(), prepared_.end(), [&](const PreparedFont& known) {
        return known.font && known.fontId == key.fontId && known.matrix == key.matrix && known.weights == key.weights &&
               known.options == key.options;
    });
    if (entry == prepared_.end()) {
        // Recently used fonts are kept in front, so the last slot is the one to give up.
        --entry;
        const Result built = resultOf([&] {
            // Taking the font out of its slot reuses its storage. If the build fails, the slot
            // stays without a font and the search above passes over it, so a half-built font is
            // not found under its old key. A pointer handed out earlier describes another font
            // once its slot is reused.
            key.font = entry->font ? std::move(entry->font) : make<RasterFont>();
            return key.font->build(font.desc(), device, key.weights, wanted);
        });
        if (built != Result::Ok) return built;
        *entry = std::move(key);
    }
    // Moves the entry to the front and keeps the order of the others: A B C D with a hit on C
    // becomes C A B D.
    std::rotate(prepared_.begin(), entry, entry + 1);
    prepared = prepared_.front().font.get();
    return Result::Ok;
}

Result Scaler::glyphMetrics(const Glyph& glyph, GlyphMetrics& metrics) {
    // Borrows no workspace, so it is not refused while another call is busy.
    return resultOf([&] {
        measureGlyph(glyph.font, glyph.prepared, glyph.font.charString(glyph.index), metrics);
        return Result::Ok;
    });
}

Result Scaler::renderGlyph(const Glyph& glyph, GlyphMetrics& metrics, GlyphBitmap& bitmap) {
    return withWorkspace([&](Workspace& work) {
        const PixelBox box = work.scanGlyph(glyph, metrics);
        return runsToBitmap(work.runs, box, bitmap);
    });
}

Result Scaler::glyphBBox(const Glyph& glyph, GlyphMetrics& metrics, PixelBox& box) {
    return withWorkspace([&](Workspace& work) {
        // Costs a full scan, since the box is that of the ink and not of the control points.
        box = work.scanGlyph(glyph, metrics);
        return Result::Ok;
    });
}

Result Scaler::scanOutline(const Glyph& glyph, GlyphMetrics& metrics, RunArray& runs) {
    return withWorkspace([&](Workspace& work) {
        work.record(glyph, metrics, Hinting::On);
        // A fitted edge that overshot its boundary by a hair would ink a whole further row or column.
        if (glyph.prepared.hinted) work.path.settleOnGrid();
        OutlineScanner scanner(glyph.prepared.flatness);
        work.path.replay(scanner);
        scanner.toRuns(runs);
        return Result::Ok;
    });
}

Result Scaler::glyphOutline(const Glyph& glyph, GlyphMetrics& metrics, PathSink& sink, Hinting hinting, FontBox* box) {
    return withWorkspace([&](Workspace& work) {
        work.record(glyph, metrics, hinting);
        // The sink is called only once the whole glyph has been recorded, so a glyph that fails
        // sends it nothing. It runs while the workspace is busy, and drawing another glyph from
        // inside it answers WrongState.
        work.path.replay(sink);
        if (box) *box = work.path.controlBox();
        return Result::Ok;
    });
}

}  // namespace vern::fontengine
