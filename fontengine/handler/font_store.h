// From a font's name to its file and an instance of it.
#pragma once

#include <optional>

#include "fontengine/cache/record_cache.h"
#include "fontengine/font_loader.h"
#include "fontengine/handler/font_file.h"
#include "fontengine/handler/instance.h"

namespace vern::fontengine {

struct OpenFont {
    Shared<const FontFile> file;  // for a substitution, that of the substitution font
    T1Instance instance;
};

// Its functions answer nothing for a font that is missing or bad, and raise memory and file errors.
class FontStore {
public:
    // Both must outlive the store.
    FontStore(const Vector<T1FontDirRec>& directories, const T1HandlerClientProcs& client);

    // Searches the directories in order.
    Shared<const FontFile> findFontFile(const char* name) const;

    // The installed font of that name or of its base; failing that, and given a description, a substitute for it.
    std::optional<OpenFont> open(const char* name, const fonts::FSSubstFontDesc* description);

    // The font in `file`, whatever other font has the same name or UniqueID.
    std::optional<T1Instance> openWritten(const char* name, const FontFile& file);

private:
    // A font that is loaded when it is first wanted, and then stays.
    struct T1SubstRec {
        const char* name;
        Shared<const FontFile> file;
        Shared<const T1FontRec> record;
    };

    Shared<T1FontRec> readFontFile(std::string_view name, const FontFile& file);
    Shared<const T1FontRec> openFontRecord(std::string_view name, const FontFile& file);
    std::optional<OpenFont> openSubstitute(const char* name, const fonts::FSSubstFontDesc& description);
    bool openSubstFont(T1SubstRec& substitute);

    const Vector<T1FontDirRec>& directories_;
    FontLoader loader_;
    T1RecCache records_;
    T1SubstRec sans_, serif_;
};

}  // namespace vern::fontengine
