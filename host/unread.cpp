#include "host/unread.h"

#include <utility>
#include <vector>

#include "host/terminal.h"

namespace vern::host {
namespace {

using Entries = std::vector<std::pair<OvoObj, OvoObj>>;

bool isA(OvoObj obj, OvoObjType type) { return OvoObjGetType(obj) == type; }

OvoObj entryOf(OvoObj dict, const char* key) { return OvoDictGet(dict, KSAtomFromString(key)); }

bool hasName(OvoObj dict, const char* key, const char* name) {
    const OvoObj value = entryOf(dict, key);
    return isA(value, OvoName) && std::string_view(OvoNameString(value)) == name;
}

// The library calls back from inside, where nothing may be thrown, so the entries are gathered first.
Entries entriesOf(OvoObj resources, const char* category) {
    Entries entries;
    const OvoObj dict = entryOf(resources, category);
    if (!isA(dict, OvoDict)) return entries;
    OvoObjEnum(
        dict,
        [](OvoObj key, OvoObj value, void* gathered) -> KSBool {
            static_cast<Entries*>(gathered)->emplace_back(key, value);
            return true;
        },
        &entries);
    return entries;
}

// "Comp (F1)": its own name if it has one, and the name the page gives it.
std::string fontName(OvoObj key, OvoObj font) {
    std::string resource = fromDocumentText(OvoNameString(key));
    const OvoObj base = entryOf(font, "BaseFont");
    if (!isA(base, OvoName)) return resource;
    std::string name = fromDocumentText(OvoNameString(base));
    return name.append(" (").append(resource).append(")");
}

std::string unreadFontPart(OvoObj font) {
    if (hasName(font, "Subtype", "Type0")) {
        return "is a composite (Type 0) font, which is not read: its text is drawn and copied as single-byte Latin "
               "letters, and is likely to be wrong";
    }
    if (hasCompactProgram(font)) {
        return "is embedded in a compact form (FontFile3), which is not read, so a substitute draws its text";
    }
    return "";
}

// Pages that share a font or a form share the object, which is told of once.
std::string identityOf(OvoObj obj, const std::string& name) {
    return OvoObjIsIndirect(obj) ? std::to_string(OvoObjGetID(obj)) : name;
}

// Resources whose operators are passed over, and what that does to the page.
struct Unpainted {
    const char* category;
    const char* kind;
    const char* effect;
};
constexpr Unpainted kUnpainted[] = {
    {"Pattern", "pattern", "is not painted: what it fills takes the colour set before it"},
    {"Shading", "shading", "is not drawn"},
};

// The library calls back from inside, where nothing may be thrown, so the fonts are gathered first.
std::vector<PDFont> loadedFonts(PDDoc doc) {
    std::vector<PDFont> fonts;
    PDDocEnumLoadedFonts(
        doc,
        [](PDFont font, void*, void* gathered) -> KSBool {
            static_cast<std::vector<PDFont>*>(gathered)->push_back(font);
            return true;
        },
        &fonts);
    return fonts;
}

// A font that is bound has been drawn, or measured for drawing. A stand-in is bound in place of a program that
// could not be read.
bool isDrawnByStandIn(PDFont font) {
    return PDFontHaveRef(font) && PDFontIsEmbedded(font) &&
           (KestFSGetFontInfo(font, nullptr, 0, nullptr) & kFSFontSubstituted) != 0;
}

}  // namespace

bool hasCompactProgram(OvoObj font) {
    const OvoObj descriptor = entryOf(font, "FontDescriptor");
    return isA(descriptor, OvoDict) && !isA(entryOf(descriptor, "FontFile3"), OvoNull);
}

void UnreadParts::inspect(PDPage page, const Warn& warn) {
    try {
        const OvoObj resources = PDPageGetOvoResources(page);
        if (!isA(resources, OvoDict)) return;
        inspectFonts(resources, warn);
        inspectForms(resources, warn);
        inspectUnpainted(resources, warn);
    } catch (const KSException&) {
        // Damage here is found again, and reported, when the page is drawn.
    }
}

void UnreadParts::inspectFonts(OvoObj resources, const Warn& warn) {
    for (const auto& [key, font] : entriesOf(resources, "Font")) {
        if (!isA(font, OvoDict)) continue;
        const std::string what = unreadFontPart(font);
        const std::string name = fontName(key, font);
        if (what.empty() || !isNew(identityOf(font, name))) continue;
        std::string message = "the font " + name;
        warn(message.append(" ").append(what));
    }
}

void UnreadParts::inspectStandIns(PDDoc doc, const Warn& warn) {
    try {
        for (const PDFont font : loadedFonts(doc)) {
            if (!isDrawnByStandIn(font)) continue;
            char name[128];
            PDFontGetName(font, name, sizeof name);
            const std::string shown = fromHostText(name);
            if (isNew(standInKey(shown))) {
                warn("the embedded program of font " + shown + " could not be read: a stand-in draws it");
            }
        }
    } catch (const KSException&) {
        // A font that cannot be read is the drawing's to report.
    }
}

void UnreadParts::inspectForms(OvoObj resources, const Warn& warn) {
    for (const auto& [key, xobject] : entriesOf(resources, "XObject")) {
        if (!isA(xobject, OvoStream)) continue;
        const OvoObj dict = OvoStreamDict(xobject);
        const OvoObj own = entryOf(dict, "Resources");
        // A form that names the page's own resources loses nothing.
        if (!hasName(dict, "Subtype", "Form") || !isA(own, OvoDict) || OvoObjEqual(own, resources)) continue;
        const std::string name = fromDocumentText(OvoNameString(key));
        if (isNew(identityOf(xobject, name))) {
            warn("the form " + name + " has resources of its own, which are not read: it uses the page's");
        }
    }
}

void UnreadParts::inspectUnpainted(OvoObj resources, const Warn& warn) {
    for (const Unpainted& unpainted : kUnpainted) {
        for (const auto& [key, resource] : entriesOf(resources, unpainted.category)) {
            const std::string name = fromDocumentText(OvoNameString(key));
            if (isNew(identityOf(resource, name))) {
                warn("the " + std::string(unpainted.kind) + ' ' + name + ' ' + unpainted.effect);
            }
        }
    }
}

}  // namespace vern::host
