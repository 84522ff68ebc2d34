#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <vern/surface.h>

struct FT_GlyphSlotRec_;

namespace vern::gdi {

class Typeface;

// What the codes of a program stand for. A document marks a font symbolic when its codes are the program's own.
enum class CodeMeaning : uint8_t { Characters, Symbols };

// What a document tells of the codes by which it draws an embedded program.
struct CodeNaming {
    CodeMeaning meaning = CodeMeaning::Characters;
    const char* const* glyphNames = nullptr;  // by code, where the document names the glyphs
    // By code, the character that each means, 0 for none. Given only where the document names characters that the
    // host's codes lack: a program whose codes are characters then reads the document's codes through these.
    const char32_t* characters = nullptr;
};

// A glyph as it was designed: in ems from its origin, y upward.
struct Outline {
    struct Point {
        double x = 0, y = 0;
    };
    enum class Verb { Move, Line, Curve, Close };
    struct Segment {
        Verb verb;
        std::array<Point, 3> points;  // a curve's two controls and its end; the others use the first, or none
    };

    std::vector<Segment> segments;
    double advance = 0;
};

// A TrueType font in one style, thickened or slanted here if it was not designed so. Copies share the open font.
class Face {
public:
    // The nearest face of an installed family. Nothing when there is no such family, or its file is damaged.
    static std::optional<Face> find(const VernLogFont& wanted);
    // A font that nobody else can find, whatever it calls itself; a printer will know it by `name`.
    static std::optional<Face> load(std::span<const uint8_t> program, std::string_view name,
                                    const CodeNaming& naming = {});

    // The family's italic of this weight, or else this face slanted.
    Face italic() const;

    bool looksLike(const Face& other) const {
        return sharesFontWith(other) && thickened_ == other.thickened_ && slanted_ == other.slanted_;
    }
    bool sharesFontWith(const Face& other) const { return typeface_ == other.typeface_; }

    // Safe to write after a slash, and shorter than 64 characters.
    std::string postScriptName() const;
    // A code without one is drawn as the font's sign for a missing glyph.
    bool hasGlyph(uint8_t code) const;
    // Whether a document's codes reach the glyphs as they stand: translated into characters, they would miss.
    bool readsOwnCodes() const;
    // Empty for a damaged glyph.
    Outline outline(uint8_t code) const;

private:
    friend class Font;

    // Gives a loaded glyph the style that the design lacks. The em is given in the glyph's own units.
    void applyStyle(FT_GlyphSlotRec_& glyph, long emWidth, long emHeight) const;

    std::shared_ptr<Typeface> typeface_;
    std::optional<VernLogFont> foundBy_;
    std::string name_;
    bool thickened_ = false;
    bool slanted_ = false;
};

}  // namespace vern::gdi
