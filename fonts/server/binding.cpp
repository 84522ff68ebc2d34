#include "fonts/server/binding.h"

#include <bit>

#include <vern/support/strings.h>

#include "fonts/encodings.h"
#include "fonts/named_characters.h"
#include "fonts/program.h"
#include "fonts/reading.h"
#include "fonts/server/font_server.h"
#include "fonts/server/installation.h"
#include "support/scope.h"

namespace vern::fonts {
namespace {

using Use = FontDatabase::Use;
using Server = FSFontServerProcs;

// A digest of all that goes into a made-to-measure font. Documents share such a font only when their recipes agree.
class Recipe {
public:
    Recipe& add(uint64_t value) {
        constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
        digest_ = std::rotl((digest_ ^ value) * kGoldenRatio, 32) * kGoldenRatio;
        return *this;
    }
    Recipe& add(std::string_view bytes) { return add(std::hash<std::string_view>()(bytes)); }
    Recipe& add(std::span<const uint16_t, 256> widths) {
        return add({reinterpret_cast<const char*>(widths.data()), widths.size_bytes()});
    }

    // Never 0.
    uint64_t digest() const { return digest_ | 1; }

private:
    uint64_t digest_ = UINT64_MAX;
};

// Whether any face of the font's name would show its codes as the document means them: only when they are those of a
// Latin encoding that the document names. Programs made for one document often number their glyphs as they come.
bool codesAreNamedLatin(PDFontRec& font) {
    const int32_t flags = objects::getInteger(font.descriptor(), "Flags"_atom, 0);
    if (!OvoDictKnown(font.dictionary, "Encoding"_atom) || (flags & kPDFontSymbolic)) return false;
    return font.encodingIndex != kPDNoEncoding && font.encodingIndex != kPDMacExpertEncoding &&
           !PDEncodingChangesGlyphs(font);
}

// Finds or makes the database font for one font of a document.
class Binder {
public:
    explicit Binder(PDFontRec& font) : font_(font) {}

    // Null when only the default font will do.
    Use bind() {
        const bool isEmbedded = PDFontIsEmbedded(&font_);
        // A face of the same name would read codes that the program has made its own as characters.
        hasOwnCodes_ = isEmbedded && !codesAreNamedLatin(font_);
        Use found = hasOwnCodes_ ? install() : findByName();
        if (!found) found = hasOwnCodes_ ? faceForProgram() : isEmbedded ? install() : nullptr;
        if (!found) found = substitute();
        // A variant would have its codes translated, and a program that reads them as they stand would miss.
        return found && needsVariant() && !found->readsCodesAsTheyStand() ? reencode(std::move(found))
                                                                          : std::move(found);
    }

private:
    bool isSubset() const { return plainName_ != font_.nameText(); }

    bool needsVariant() const {
        return technologyOf(font_) != 0 && font_.encodingIndex != kPDNoEncoding &&
               font_.encodingIndex != platSpec().nativeEncoding;
    }

    // An installed font, or a whole one that any document has embedded.
    Use findByName() {
        Use found;
        if (ServerFont* known = database_.byName(plainName_)) {
            if (known->origin != Origin::Substitute && !known->base) found = database_.use(known);
        } else if (auto opened = ServerFont::find(server_.servers(), plainName_, nullptr)) {
            found = database_.add(std::move(opened));
        }
        if (found && isSubset()) font_.alias = plainName_;
        return found;
    }

    // For a program that could not be installed. The face reads its codes as characters, so the page may well be wrong.
    Use faceForProgram() {
        Use found = findByName();
        if (found) warnOnce(font_, DocError::FontNotExtracted);
        return found;
    }

    // Subsets of one name differ from document to document, and so do programs whose codes are their own, so each
    // gets a tag of its own. That also keeps them apart from the installed faces of their names.
    String ownName() {
        if (!isSubset() && !hasOwnCodes_) return String(plainName_);
        char digits[16];
        const int count = KSsprintf(digits, "%u", server_.subsetCount++ % 1'000'000);
        String name(kSubsetTagLength, 'Z');
        for (int i = 0; i < count; ++i) name[i] = char('A' + digits[i] - '0');
        return name.append(1, '+').append(plainName_);
    }

    Use install() {
        // Several dictionaries of a document may draw on one subset. Those that mark it symbolic read its codes
        // otherwise, and find those that its maps lack by the names that their encodings give; so do those whose
        // encodings name characters that the host's codes lack.
        const bool isSymbolic = font_.metrics().flags & kPDFontSymbolic;
        const PDEncodingRec* encoding = font_.encoding();
        const bool readsByNames =
            isSymbolic || (encoding && namesCharactersBeyondHost(encoding->glyphNames, encoding->toHost));
        const uint64_t recipe = Recipe()
                                    .add(font_.doc->serialNumber)
                                    .add(objects::identityOf(programOf(font_)))
                                    .add(uint32_t(isSymbolic))
                                    .add(uint32_t(readsByNames ? uint16_t(font_.encodingIndex) : 0))
                                    .digest();
        if (ServerFont* known = database_.byRecipe(recipe)) return database_.use(known);

        Owned<ServerFont> installed = Installation(font_, describe(font_)).run();
        if (!installed) return nullptr;

        // A substitute made before the program was known gives way, but only to a program that proves sound, and that
        // reads codes as the substitute did.
        const bool isShared = !isSubset() && !hasOwnCodes_;
        const ServerFont* namesake = isShared ? database_.byName(plainName_) : nullptr;
        const bool replaces = namesake && namesake->origin == Origin::Substitute;
        if (!installed->complete(replaces ? ownName() : database_.unusedName(ownName(), ""))) return nullptr;
        if (replaces) database_.retire(plainName_);
        installed->origin = Origin::Embedded;
        if (!isShared) installed->recipe = recipe;
        return database_.add(std::move(installed));
    }

    Use substitute() {
        const FSSubstFontDesc d = describe(font_);
        Recipe recipe;
        recipe.add(font_.nameText()).add(d.widths);
        for (const int32_t value : {d.flags, d.bbox.left, d.bbox.top, d.bbox.right, d.bbox.bottom, d.stemV, d.xHeight,
                                    d.italicAngle, int32_t(d.isLatinText)}) {
            recipe.add(uint32_t(value));
        }

        Use found = database_.use(database_.byRecipe(recipe.digest()));
        if (!found) {
            auto made = ServerFont::find(server_.servers(), database_.unusedName(ownName(), ""), &d);
            if (!made) return nullptr;
            made->origin = Origin::Substitute;
            made->recipe = recipe.digest();
            found = database_.add(std::move(made));
        }
        // A printer will know the substitute by its database name.
        if (found->name() != font_.nameText()) font_.alias = found->name();
        return found;
    }

    Use reencode(Use base) {
        const ServerEncoding serverEncoding(font_);
        const FSEncoding& encoding = serverEncoding.get();
        Recipe recipe;
        recipe.add(uint32_t(base->id));
        for (const char* glyph : encoding.glyphNames) recipe.add(glyph ? glyph : "");
        if (base->origin == Origin::Substitute) recipe.add(encoding.widths);
        if (ServerFont* known = database_.byRecipe(recipe.digest())) return database_.use(known);

        const bool plainCopy = base->serverHas(Server::kNoEncodingArrays | Server::kDerivesPlainCopies);
        Owned<ServerFont> variant = base->derive(plainCopy ? nullptr : &encoding);
        char suffix[8];
        KSsprintf(suffix, "$%d", font_.encodingIndex);
        if (!variant || !variant->complete(database_.unusedName(base->name(), suffix))) return nullptr;
        variant->recipe = recipe.digest();
        return database_.addVariant(std::move(variant), std::move(base));
    }

    PDFontRec& font_;
    const std::string_view plainName_ = withoutSubsetPrefix(font_.nameText());
    bool hasOwnCodes_ = false;
    FontServer& server_ = fontServer();
    FontDatabase& database_ = server_.database;
};

void markNotFound(PDFontRec& font, uint8_t substituteCode) {
    if (font.charSet != CharSet::Latin) font.set(FontFlag::NotFound);
    font.substituteCode = substituteCode;
    warnOnce(font, DocError::FontNotFound);
}

Use useDefaultFont() { return fontServer().database.use(fontServer().defaultFont()); }

// Only a document that cannot be read makes this fail: any other trouble ends in the default font.
Use FSFontFromPDFont(PDFontRec& font) {
    try {
        if (Use found = Binder(font).bind()) return found;
    } catch (const Error& error) {
        if (!error.isOutOfMemory()) throw;
    }
    markNotFound(font, uint8_t(platSpec().substituteCode));
    return useDefaultFont();
}

// The new use is taken before the old is given back, so a font that is wanted again is not closed and reopened.
void setBinding(PDFontRec& font, Use use) {
    unbind(font);
    if (use) font.binding = use.release()->id;
    font.ref = font.binding.value_or(kNoFont);
    font.set(FontFlag::HasRef);
}

}  // namespace

std::string_view withoutSubsetPrefix(std::string_view name) {
    return name.find('+') == kSubsetTagLength ? name.substr(kSubsetTagLength + 1) : name;
}

ServerEncoding::ServerEncoding(PDFontRec& font)
    : widths_(roundedWidths(font)), encoding_{font.encoding()->glyphNames, widths_} {}

FontId serverIdOf(PDFontRec& font) {
    if (!font.has(FontFlag::HasRef) && !font.isType3()) {
        if (font.binding) font.set(FontFlag::NotFound, false);  // It may have been installed since.
        setBinding(font, FSFontFromPDFont(font));
    }
    return font.ref;
}

ServerFont* resolve(FontId id, PDFontRec& font) {
    const FontDatabase& database = fontServer().database;
    ServerFont* found = database.byId(id);
    if (!found || !found->isClosed()) return found;

    if (font.ref == id) font.set(FontFlag::HasRef, false);
    if (caught([&] { serverIdOf(font); })) setBinding(font, useDefaultFont());
    return database.byId(font.ref);
}

void unbind(PDFontRec& font) {
    if (!font.binding) return;
    FontDatabase& database = fontServer().database;
    if (ServerFont* bound = database.byId(*font.binding)) database.release(*bound);
    font.binding.reset();
}

}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

int32_t PDFontGetRef(PDFont font) {
    if (font && font->has(FontFlag::HasRef)) return font->ref;
    return entry([&] { return serverIdOf(required(font)); });
}

void PDFontSetRef(PDFont font, int32_t id) {
    entry([&] {
        required(font).ref = id;
        font->set(FontFlag::HasRef);
    });
}

KSBool PDFontHaveRef(PDFont font) {
    return entry([&] { return required(font).has(FontFlag::HasRef); });
}

void PDFontClearRef(PDFont font) {
    entry([&] { required(font).set(FontFlag::HasRef, false); });
}

void PDFontNotFound(PDFont font, uint8_t substituteCode) {
    entry([&] { markNotFound(required(font), substituteCode); });
}
