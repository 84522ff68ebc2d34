/*
 * Keeps the fonts in use, counted by their uses. The map by id owns them, while those by name and
 * recipe only point into it, so closing a font removes it from those two first. A retired font
 * stays reachable by id until its last use is released, and only then is it destroyed.
 */
#include "fonts/server/database.h"

#include <vern/support/strings.h>

namespace vern::fonts {
namespace {

template <class Map, class Key>
ServerFont* lookUp(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &*found->second;
}

}  // namespace

FontDatabase::Use FontDatabase::add(Owned<ServerFont> owned) {
    ServerFont& font = *owned;
    font.id = ++lastId_;
    byId_.emplace(font.id, std::move(owned));
    // Taken before the font is entered by name and recipe: if either step throws, giving back this
    // use removes the font again.
    Use first = use(&font);
    if (font.origin != Origin::Default) byName_.emplace(font.name(), &font);
    if (font.recipe != 0) byRecipe_.emplace(font.recipe, &font);
    return first;
}

FontDatabase::Use FontDatabase::addVariant(Owned<ServerFont> variant, Use base) {
    Use first = add(std::move(variant));
    // Hands the use over without ending it; the variant's own release gives it back.
    first->base = base.release();
    return first;
}

FontDatabase::Use FontDatabase::use(ServerFont* font) {
    if (font) ++font->uses;
    return Use(font, Release{this});
}

void FontDatabase::release(ServerFont& font) {
    if (--font.uses > 0) return;
    // Holds the base until this function returns, so the variant is closed and erased before its
    // base can lose its last use.
    const Use base(font.base, Release{this});
    close(font);
    // The id is copied because erasing destroys the font that holds it.
    byId_.erase(FontId{font.id});
}

ServerFont* FontDatabase::byId(FontId id) const { return lookUp(byId_, id); }
ServerFont* FontDatabase::byName(std::string_view name) const { return lookUp(byName_, name); }
ServerFont* FontDatabase::byRecipe(uint64_t recipe) const { return lookUp(byRecipe_, recipe); }

String FontDatabase::unusedName(std::string_view stem, std::string_view suffix) {
    char number[16] = "";
    for (;;) {
        // The stem gives way to suffix, number and closing zero. If `Foo$4` is taken, the first
        // clash gives `Foo$4~1`; the counter is shared by all stems, so the next clash anywhere
        // gets `~2`.
        String name(stem.substr(0, kFontNameSize - 1 - suffix.size() - KSstrlen(number)));
        name.append(suffix).append(number);
        if (!byName(name)) return name;
        KSsprintf(number, "~%u", ++nameClashes_);
    }
}

void FontDatabase::close(ServerFont& font) {
    // A retired font is closed again at its last release, when another font may have taken its
    // name. Comparing pointers keeps the newcomer's entry.
    if (byName(font.name()) == &font) byName_.erase(font.name());
    if (byRecipe(font.recipe) == &font) byRecipe_.erase(font.recipe);
    font.close();
}

void FontDatabase::retire(std::string_view prefix) {
    const auto matches = [&](const ServerFont& font) { return font.name().starts_with(prefix); };
    // Variants go first, since they may lean on what the servers keep for their bases.
    for (const auto& [id, font] : byId_) {
        // A variant goes with its base even if its own name does not match. Closing leaves `byId_`
        // alone, so the loop may go on.
        if (font->base && (matches(*font) || matches(*font->base))) close(*font);
    }
    for (const auto& [id, font] : byId_) {
        if (matches(*font)) close(*font);
    }
}

void FontDatabase::clear() {
    // The empty prefix matches every font. `lastId_` is not reset, so ids from before never come
    // to mean a new font.
    retire("");
    byId_.clear();
}

}  // namespace vern::fonts
