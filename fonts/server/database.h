#pragma once

#include "fonts/server/server_font.h"
#include "support/memory/hash_map.h"

namespace vern::fonts {

// The fonts in use by all documents. A font lives while it has uses, and is found by id, name or recipe.
class FontDatabase {
public:
    // One use of a font; null for none.
    struct Release {
        FontDatabase* database = nullptr;
        void operator()(ServerFont* font) const { database->release(*font); }
    };
    using Use = std::unique_ptr<ServerFont, Release>;

    // Enters a completed font, whose name must be unused. The default font is never found by name.
    Use add(Owned<ServerFont> font);
    // The same, for a variant: it keeps the use of its base.
    Use addVariant(Owned<ServerFont> variant, Use base);
    Use use(ServerFont* font);
    void release(ServerFont& font);

    ServerFont* byId(FontId id) const;
    ServerFont* byName(std::string_view name) const;
    ServerFont* byRecipe(uint64_t recipe) const;

    // `stem` and `suffix`, with a number added if need be, and the stem cut so that it all fits.
    String unusedName(std::string_view stem, std::string_view suffix);

    // Closes the fonts whose names begin so, and their variants, and frees their names. They keep their ids until
    // their last use is over, which is how their users learn that they must bind again.
    void retire(std::string_view prefix);

    // Drops every font, in use or not.
    void clear();

private:
    void close(ServerFont& font);

    HashMap<FontId, Owned<ServerFont>> byId_;
    HashMap<std::string_view, ServerFont*> byName_;
    HashMap<uint64_t, ServerFont*> byRecipe_;
    FontId lastId_ = 0;
    uint32_t nameClashes_ = 0;
};

}  // namespace vern::fonts
