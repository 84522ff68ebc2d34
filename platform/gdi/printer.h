// A PostScript printer and its driver.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vern/surface.h>

namespace vern::gdi {

class Face;

// A name for each code, or null.
using GlyphNames = std::span<const char* const, 256>;

class Printer {
public:
    // Takes all of the bytes, or answers false.
    using Sink = bool (*)(void* port, std::string_view bytes);

    struct ResidentFont {
        VernLogFont face;
        std::string postScriptName;
    };

    Printer(Sink sink, void* port) : sink_(sink), port_(port) {}

    // Sends bytes as they are.
    bool passThrough(std::string_view bytes) const { return sink_(port_, bytes); }

    // The name by which PostScript finds the face, resident or downloaded. Empty for an unknown one.
    std::string faceName(const VernLogFont& face) const;
    // True of TrueType faces. A resident font is never sent.
    bool canDownload(const VernLogFont& face) const;
    // Defines the face as a font that any level of PostScript takes, encoded as it is on the screen.
    bool download(const VernLogFont& face, GlyphNames names) const;
    bool download(const Face& face, GlyphNames names) const;

    void addResidentFont(ResidentFont font) { residentFonts_.push_back(std::move(font)); }
    std::span<const ResidentFont> residentFonts() const { return residentFonts_; }

private:
    const ResidentFont* findResident(const VernLogFont& face) const;

    Sink sink_;
    void* port_;
    std::vector<ResidentFont> residentFonts_;
};

// A new context, for VernDCDestroy; null without memory.
HDC createPrinterContext(Printer::Sink sink, void* port);

// Null for a context that is not a printer's.
Printer* printerOf(HDC dc);

}  // namespace vern::gdi
