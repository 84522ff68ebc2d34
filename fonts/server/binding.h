// Joins a document's fonts to those of the database.
#pragma once

#include "fonts/font.h"
#include "fonts/server/server_font.h"

namespace vern::fonts {

// PDFontGetRef.
FontId serverIdOf(PDFontRec& font);

// The database font of that id, or the one to which `font` is bound afresh if that was retired. Null for none.
ServerFont* resolve(FontId id, PDFontRec& font);

// Gives back the use that binding took.
void unbind(PDFontRec& font);

// The name without its subset prefix; all of it when it has none.
std::string_view withoutSubsetPrefix(std::string_view name);

// A font's encoding and widths, in the form that servers take. The font must have an encoding.
class ServerEncoding {
public:
    explicit ServerEncoding(PDFontRec& font);
    ServerEncoding(const ServerEncoding&) = delete;

    const FSEncoding& get() const { return encoding_; }

private:
    CodeWidths widths_;
    FSEncoding encoding_;
};

}  // namespace vern::fonts
