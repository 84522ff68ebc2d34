/*
 * Picks or loads a typeface, notes which styles its design lacks, and delivers glyph outlines with
 * those styles added. An installed face is chosen by its distance from the wanted font, while an
 * embedded program is opened from its bytes. The two style flags set at that point decide how a
 * loaded glyph is altered and which suffixes the PostScript name gets. Copies of a face share one
 * open typeface, and pointer equality tells whether two faces use the same font.
 */
#include "platform/gdi/fonts/face.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gdi/fonts/installed_faces.h"
#include "platform/gdi/fonts/typeface.h"
#include "platform/gdi/log_font.h"

namespace vern::gdi {
namespace {

constexpr FT_Fixed kUnit = 0x10000;
// In 16.16 fixed point: 65536 * 2126 / 10000 = 13932. Dividing first would give 0.
constexpr FT_Fixed kSlant = kUnit * 2126 / 10000;  // the tangent of 12 degrees
// An em of 2048 units gains 64 units of width.
constexpr long kEmsPerThickening = 32;

// The lower the better. Weight and slant can be added to a design, but not taken from it.
int distance(const VernLogFont& wanted, const VernLogFont& offered) {
    // Wanting a 400 italic, a 400 upright scores 1000; wanting a 400 upright, a 400 italic scores
    // 4000. For offered weights from 100 to 900 the difference in weight stays below 1000, so it
    // cannot outweigh a mismatch in style.
    constexpr int kMustAdd = 1000, kCannotRemove = 4000;
    const auto mismatch = [](bool isWanted, bool isOffered) {
        return isWanted == isOffered ? 0 : isWanted ? kMustAdd : kCannotRemove;
    };
    return mismatch(wanted.italic, offered.italic) + mismatch(isBold(wanted.weight), isBold(offered.weight)) +
           std::abs(std::clamp(wanted.weight, 0, kMustAdd) - offered.weight);
}

bool isNameCharacter(char c) {
    // Excludes spaces, bytes beyond ASCII and the delimiters that would end a PostScript name.
    return c > ' ' && c <= '~' && std::string_view("()<>[]{}/%").find(c) == std::string::npos;
}

// Takes down what FreeType reports of an outline, with its parabolas as cubic curves.
class OutlineTracer {
public:
    OutlineTracer(Outline& outline, int unitsPerEm) : segments_(outline.segments), unitsPerEm_(unitsPerEm) {}

    bool trace(const FreeType& freeType, FT_Outline& source) {
        // The last procedure, for cubic curves, returns 1 and so stops the trace as failed:
        // TrueType outlines have none.
        static constexpr FT_Outline_Funcs kProcs{moveTo, lineTo, conicTo, [](auto, auto, auto, void*) { return 1; }};
        // Nothing may be thrown through FreeType. A contour has a segment for each point, a move and a close.
        segments_.reserve(size_t(source.n_points) + 2 * size_t(source.n_contours));
        const bool traced = freeType.FT_Outline_Decompose(&source, &kProcs, this) == 0;
        // moveTo closes the contour before it, which leaves the last one to be closed here.
        close();
        return traced;
    }

private:
    using Point = Outline::Point;
    using Verb = Outline::Verb;

    static OutlineTracer& self(void* tracer) { return *static_cast<OutlineTracer*>(tracer); }
    static int moveTo(const FT_Vector* to, void* tracer) {
        self(tracer).close();
        return self(tracer).add(Verb::Move, *to);
    }
    static int lineTo(const FT_Vector* to, void* tracer) { return self(tracer).add(Verb::Line, *to); }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* tracer) {
        return self(tracer).addCurve(*control, *to);
    }

    Point inEms(const FT_Vector& point) const { return {double(point.x) / unitsPerEm_, double(point.y) / unitsPerEm_}; }

    int add(Verb verb, const FT_Vector& to) {
        pen_ = inEms(to);
        segments_.push_back({verb, {pen_}});
        return 0;
    }

    int addCurve(const FT_Vector& control, const FT_Vector& to) {
        // `pen_` yields the curve's start and takes its end. Each cubic control lies two thirds of
        // the way from an end to the apex: from (0, 0) by (0.3, 0.6) to (0.6, 0) they are (0.2,
        // 0.4) and (0.4, 0.4).
        const Point apex = inEms(control), from = std::exchange(pen_, inEms(to));
        const auto towardApex = [&](Point end) { return Point{(end.x + 2 * apex.x) / 3, (end.y + 2 * apex.y) / 3}; };
        segments_.push_back({Verb::Curve, {towardApex(from), towardApex(pen_), pen_}});
        return 0;
    }

    void close() {
        if (!segments_.empty()) segments_.push_back({Verb::Close});
    }

    std::vector<Outline::Segment>& segments_;
    int unitsPerEm_;
    Point pen_;
};

}  // namespace

std::optional<Face> Face::find(const VernLogFont& wanted) {
    const auto family = installedFaces(familyOf(wanted));
    const auto best = std::min_element(family.begin(), family.end(), [&](const auto& a, const auto& b) {
        return distance(wanted, a.font) < distance(wanted, b.font);
    });
    if (best == family.end()) return std::nullopt;

    Face face;
    // A typeface that some face still holds is shared; otherwise the file is opened and remembered
    // for the next search.
    face.typeface_ = best->opened.lock();
    if (!face.typeface_) best->opened = face.typeface_ = Typeface::openFile(best->path);
    if (!face.typeface_) return std::nullopt;

    face.foundBy_ = wanted;
    face.name_ = face.typeface_->postScriptName();
    if (face.name_.empty()) face.name_ = familyOf(wanted);
    face.thickened_ = isBold(wanted.weight) && !isBold(best->font.weight);
    face.slanted_ = wanted.italic && !best->font.italic;
    return face;
}

std::optional<Face> Face::load(std::span<const uint8_t> program, std::string_view name, const CodeNaming& naming) {
    Face face;
    face.typeface_ = Typeface::openCopyOf(program, naming);
    if (!face.typeface_) return std::nullopt;
    // `foundBy_` stays empty, so italic() slants this face and does not look for an installed
    // family.
    face.name_ = name;
    return face;
}

Face Face::italic() const {
    if (foundBy_) {
        // The sibling may be a slanted upright itself, when the family has no italic design.
        if (auto sibling = find(makeLogFont(familyOf(*foundBy_), foundBy_->weight, true))) return *sibling;
    }
    Face slanted = *this;
    slanted.slanted_ = !typeface_->isItalic();
    return slanted;
}

std::string Face::postScriptName() const {
    const std::string style = std::string(thickened_ ? "-Thickened" : "") + (slanted_ ? "-Slanted" : "");
    // The name is cut, not the style: both suffixes together take 18 characters from it. Replacing
    // comes last and keeps the length, so "Old Style" becomes "Old_Style".
    std::string name = name_.substr(0, sizeof VernLogFont::faceName - 1 - style.size()) + style;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !isNameCharacter(c); }, '_');
    return name;
}

bool Face::hasGlyph(uint8_t code) const { return typeface_->hasGlyph(code); }

bool Face::readsOwnCodes() const { return typeface_->readsOwnCodes(); }

void Face::applyStyle(FT_GlyphSlotRec& glyph, long emWidth, long emHeight) const {
    const FreeType& freeType = typeface_->freeType();
    // Only the stems grow, so that the glyph keeps the height of its regular neighbours.
    if (thickened_) freeType.FT_Outline_EmboldenXY(&glyph.outline, emWidth / kEmsPerThickening, 0);
    if (slanted_) {
        // The ratio keeps the angle relative to the em when its sides differ: an em twice as wide
        // as high doubles the shear to 27864.
        const FT_Matrix shear{kUnit, kSlant * emWidth / emHeight, 0, kUnit};
        freeType.FT_Outline_Transform(&glyph.outline, &shear);
    }
}

Outline Face::outline(uint8_t code) const {
    const FT_GlyphSlot glyph = typeface_->loadDesign(code);
    if (!glyph) return {};
    const int em = typeface_->unitsPerEm();
    applyStyle(*glyph, em, em);

    Outline outline{.advance = double(glyph->advance.x) / em};
    // A failed trace drops the segments gathered so far but keeps the advance.
    if (!OutlineTracer(outline, em).trace(typeface_->freeType(), glyph->outline)) outline.segments.clear();
    return outline;
}

}  // namespace vern::gdi
