/*
 * Works out which program, matrix and weights draw a glyph, and has the scaler prepare the font
 * with them. Plain and design instances use their own weights and the caller's matrix; a
 * substitution gets a design and a shape for each glyph. A matrix that the scaler refuses is
 * replaced by its fallback for a second try.
 */
#include "fontengine/handler/prepared_glyph.h"

#include <cmath>

#include "fontengine/handler/design.h"
#include "support/geometry/geometry.h"

namespace vern::fontengine {
namespace {

// What the rasterizer is to draw, and how.
struct Recipe {
    GlyphIndex program;
    FixedMatrix matrix;
    WeightVector weights;
    Fixed inset = 0;  // character space
};

// The sine and not the tangent, as in the PostScript that prints these fonts.
Fixed slantOf(int32_t italicAngle) { return doubleToFixed(std::sin(-italicAngle * 3.14159 / 180)); }

Recipe substituteRecipe(const LoadedFont& font, Substitution& substitution, const FixedMatrix& matrix,
                        GlyphIndex glyph) {
    // A positive remainder is a factor on the width: scale 1 and remainder 0.9 give 0.9 across. A
    // negative one is width still lacking, and half of it becomes the inset: -40 gives 20.
    const SubstituteGlyph fitted = substitution.glyphDesign(glyph);
    // All of this happens in text space, so that it is the same whichever way the text is turned.
    const Fixed across = fitted.remainder > 0 ? fixedMul(fitted.scale, fitted.remainder) : fitted.scale;
    // The third entry leans the glyph. An italic angle of -12 gives a slant of about 0.208, which
    // at 0.9 across becomes 0.187.
    const FixedMatrix shape{across, 0, fixedMul(across, slantOf(substitution.italicAngle())), fitted.scale, 0, 0};
    return {fitted.program, concat(matrix, shape), T1BlendWeightsForDesign(font, fitted.design),
            fitted.remainder < 0 ? -(fitted.remainder / 2) : 0};
}

}  // namespace

std::optional<PreparedGlyph> T1RenderPrepareFont(Scaler& scaler, T1Instance& instance, const FixedMatrix& matrix,
                                                 GlyphIndex glyph) {
    if (instance.hasFailed()) return std::nullopt;
    const LoadedFont& font = instance.font();
    const FixedMatrix linear{matrix.a, matrix.b, matrix.c, matrix.d, 0, 0};
    Substitution* substitution = instance.substitution();
    const Recipe recipe =
        substitution ? substituteRecipe(font, *substitution, linear, glyph) : Recipe{glyph, linear, instance.weights()};

    RasterFont* prepared = nullptr;
    const auto prepare = [&](const FixedMatrix& size) {
        const auto weights = std::span(recipe.weights).first(font.desc().masters.size());
        return scaler.prepareFont(font, instance.key(), size, weights, prepared);
    };
    Result result = prepare(recipe.matrix);
    // These two results blame the matrix and not the font, so they alone earn another try.
    const bool refused = result == Result::MatrixTooLarge || result == Result::MatrixRefused;
    if (refused) result = prepare({Scaler::kFallbackScale, 0, 0, Scaler::kFallbackScale, 0, 0});
    if (result != Result::Ok) {
        // Memory may be there next time, so lack of it leaves the instance usable.
        if (result != Result::NoMemory) instance.markFailed();
        return std::nullopt;
    }
    // Goes through the prepared font's matrix, so that the shift follows the text when it is
    // turned.
    const FixedPoint offset = recipe.inset != 0 ? prepared->transformPoint({recipe.inset, 0}) : FixedPoint{};
    return PreparedGlyph{{font, *prepared, recipe.program}, offset, refused};
}

}  // namespace vern::fontengine
