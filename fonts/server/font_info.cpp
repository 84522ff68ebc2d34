// What a host asks about a bound font, for its font list and for printing.

#include <vern/support/strings.h>

#include "fonts/server/binding.h"
#include "fonts/server/font_server.h"

namespace vern::fonts {
namespace {

using Server = FSFontServerProcs;

// The limit itself is still regular: a stem of 100 is regular, 101 is bold.
constexpr int kHeaviestRegularStem = 100;

// Binds the font if it has no current ref, and binds it again if the font behind that ref was
// retired meanwhile. Null when the ref leads to no database font.
ServerFont* boundFont(PDFontRec& font) { return resolve(serverIdOf(font), font); }

KSAtom kindOf(const ServerFont* font) {
    if (font && font->serverHas(Server::kType1)) return "Type1"_atom;
    if (font && font->serverHas(Server::kTrueType)) return "TrueType"_atom;
    return 0;
}

// Leaves `name` as it is unless another font stands in.
uint32_t fontInfo(const ServerFont* font, char* name, int32_t size, KSAtom* kind) {
    // Written before the null check, so that an unbound font reports kind 0.
    if (kind) *kind = kindOf(font);
    if (!font) return 0;
    // Only variants made by reencoding have a base.
    const uint32_t reencoded = font->base ? kFSFontReencoded : 0;
    switch (font->origin) {
    case Origin::Installed: break;
    case Origin::Embedded: return reencoded | kFSFontEmbedded;
    case Origin::Substitute: font->getServerName(name, size); return reencoded | kFSFontSubstituted;
    case Origin::Default: copyName(fontServer().defaultFontSource(), name, size); return kFSFontSubstituted;
    }
    return reencoded;
}

}  // namespace
}  // namespace vern::fonts

using namespace vern;
using namespace vern::fonts;

// Unlike KestFSGetFontInfo, this binds a font that has no ref yet, so asking may open or make a
// font.
uint32_t FSGetFontInfo(PDFont font, char* name, int32_t size, KSAtom* kind) {
    return entry([&] {
        PDFontRec& asked = required(font);
        copyName("", name, size);
        return fontInfo(boundFont(asked), name, size, kind);
    });
}

uint32_t KestFSGetFontInfo(PDFont font, char* name, int32_t size, KSAtom* kind) {
    return entry([&] {
        const ServerFont* bound = required(font).has(FontFlag::HasRef) ? boundFont(*font) : nullptr;
        const std::string_view plainName = withoutSubsetPrefix(font->nameText());
        // A bound subset such as `ABCDEF+Garamond` starts out as `Garamond`, and any other font as
        // an empty name. fontInfo then overwrites that if a substitute or the default font stands
        // in.
        copyName(bound && plainName != font->nameText() ? plainName : "", name, size);
        return fontInfo(bound, name, size, kind);
    });
}

KSBool KestFSGetPlatformFontInfo(PDFont font, char* name, int32_t size, uint32_t* style) {
    return entry([&] {
        requireArgument(style != nullptr);
        if (!required(font).has(FontFlag::HasRef)) return false;
        *style = 0;
        const ServerFont* bound = boundFont(*font);
        if (!bound || !bound->getServerName(name, size)) return false;
        // Variants are named after their base with `$` and the encoding index, and perhaps a clash
        // number: `Foo$4~1` becomes `Foo` again.
        if (char* variantSuffix = KSstrrchr(name, '$')) *variantSuffix = '\0';

        // The style comes from the metrics of the document's font, not from the face that was
        // bound, so it still describes the font asked for when another stands in.
        const PDFontMetrics metrics = font->metrics();
        *style = metrics.stemV > kHeaviestRegularStem ? kFSStyleBold : kFSStyleRegular;
        // Italic is added to bold or regular, which exclude each other.
        if (metrics.italicAngle != 0) *style |= kFSStyleItalic;
        return true;
    });
}

int32_t KestFSGetEncodingAction(PDFont font, KSBool useCodes) {
    return entry([&] {
        const ServerFont* bound = boundFont(required(font));
        const auto serverHas = [&](uint32_t flags) { return bound && bound->serverHas(flags); };
        // Type 1 servers get the codes as they are, whatever the encoding.
        if (useCodes || serverHas(Server::kType1)) return kFSSendFontCodes;
        const bool isNative = font->encodingIndex == platSpec().nativeEncoding ||
                              font->encodingIndex == kPDNoEncoding || (bound && bound->readsCodesAsTheyStand());
        // The test that makes Binder::reencode derive a variant without handing over the encoding.
        // The codes must then be translated for the host, unless they are native already. An
        // unbound font fails the test and gets the native encoding.
        const bool cannotReencode = serverHas(Server::kNoEncodingArrays | Server::kDerivesPlainCopies);
        return !isNative && cannotReencode ? kFSTranslateToHost : kFSNativeEncoding;
    });
}

int32_t KestFSDownloadPSFont(PDFont font, void* context) {
    return entry([&]() -> int32_t {
        // Answered before boundFont, so a Type 3 font is never bound here.
        if (required(font).isType3()) return kFSDownloadUnknownFont;
        const ServerFont* bound = boundFont(*font);
        const DownloadResult result = bound ? bound->download(context) : DownloadResult::NoSource;
        // Other results pass through by number, so the values of DownloadResult are part of what
        // callers see.
        return result == DownloadResult::UnknownFont ? kFSDownloadUnknownFont : int32_t(result);
    });
}
