#include "host/unread.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "host/objects.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

// Resources hold their objects shallow, and this is deep enough to find two copies of one equal. A file may make the
// copies branch at every level, so the values looked at are counted too: beyond that, two copies are taken to differ.
constexpr int kDeepestCompared = 8;
constexpr int kMostCompared = 4096;
constexpr int32_t kHiddenAnnotation = 0x02;

std::string textOf(OvoObj name) { return fromDocumentText(OvoNameString(name)); }

// Whether two values are the same object, or equal.
class Comparison {
public:
    bool isSame(OvoObj a, OvoObj b) { return isSame(a, b, kDeepestCompared); }

private:
    bool isSame(OvoObj a, OvoObj b, int depth);

    int left_ = kMostCompared;
};

bool Comparison::isSame(OvoObj a, OvoObj b, int depth) {
    if (OvoObjEqual(a, b)) return true;
    const OvoObjType type = OvoObjGetType(a);
    if (type != OvoObjGetType(b) || depth == 0 || --left_ < 0) return false;
    switch (type) {
    case OvoInteger: return OvoIntegerValue(a) == OvoIntegerValue(b);
    case OvoFixed: return OvoFixedValue(a) == OvoFixedValue(b);
    case OvoBoolean: return OvoBooleanValue(a) == OvoBooleanValue(b);
    case OvoName: return OvoNameValue(a) == OvoNameValue(b);
    case OvoString: {
        uint32_t aLength = 0, bLength = 0;
        const char* aBytes = OvoStringValue(a, &aLength);
        const char* bBytes = OvoStringValue(b, &bLength);
        return std::string_view(aBytes, aLength) == std::string_view(bBytes, bLength);
    }
    case OvoArray: {
        const int32_t length = OvoArrayLength(a);
        if (length != OvoArrayLength(b)) return false;
        for (int32_t index = 0; index < length; ++index) {
            if (!isSame(OvoArrayGet(a, index), OvoArrayGet(b, index), depth - 1)) return false;
        }
        return true;
    }
    case OvoDict: {
        const Entries entries = entriesOf(a);
        return entries.size() == entriesOf(b).size() && std::ranges::all_of(entries, [&](const auto& entry) {
                   return isSame(entry.second, entryOf(b, OvoNameValue(entry.first)), depth - 1);
               });
    }
    default: return false;  // a stream is only ever the same object
    }
}

// Pages that share a resource share the object, which is told of once.
std::string identityOf(OvoObj obj, const char* category, OvoObj key) {
    return OvoObjIsIndirect(obj) ? std::to_string(OvoObjGetID(obj)) : category + ('/' + textOf(key));
}

// ---- Fonts

// As the library's warnings name it.
std::string libraryNameOf(OvoObj key, OvoObj font) {
    const OvoObj base = entryOf(font, "BaseFont");
    return textOf(isA(base, OvoName) ? base : key);
}

// "Comp (F1)": its own name if it has one, and the name the page gives it.
std::string fontName(OvoObj key, OvoObj font) {
    const OvoObj base = entryOf(font, "BaseFont");
    if (!isA(base, OvoName)) return textOf(key);
    return textOf(base) + " (" + textOf(key) + ")";
}

// A font's codes are its own when no encoding names its glyphs, except that a Type 1 program embedded in it names
// them itself, and is read for that.
bool hasCodesOfItsOwn(OvoObj font, OvoObj descriptor) {
    const OvoObj flags = entryOf(descriptor, "Flags");
    const bool symbolic = isA(flags, OvoInteger) && (OvoIntegerValue(flags) & kPDFontSymbolic) != 0;
    if (!symbolic && !isA(entryOf(font, "Encoding"), OvoNull)) return false;
    const bool isType1 = hasName(font, "Subtype", "Type1") || hasName(font, "Subtype", "MMType1");
    return !isType1 || !isA(entryOf(descriptor, "FontFile"), OvoStream);
}

// Whether the font's letters are given only by a ToUnicode map.
bool hasLettersOnlyInItsMap(OvoObj font) {
    return !isA(entryOf(font, "ToUnicode"), OvoNull) && hasCodesOfItsOwn(font, entryOf(font, "FontDescriptor"));
}

// What is lost of the font, the letters that only its ToUnicode map gives if asked.
std::string unreadFontParts(OvoObj font, bool tellOfLetters) {
    if (hasName(font, "Subtype", "Type0")) {
        return "is a composite (Type 0) font, which is not read: its text is drawn and copied as single-byte Latin "
               "letters, and is likely to be wrong";
    }
    std::vector<std::string_view> parts;
    if (hasCompactProgram(font)) {
        parts.push_back("is embedded in a compact form (FontFile3), which is not read, so a substitute draws its text");
    }
    if (tellOfLetters) {
        parts.push_back(
            "has codes of its own, whose letters only its ToUnicode map gives, which is not read: its words are copied "
            "and found as the wrong letters, or not at all");
    }
    std::string joined;
    for (const std::string_view part : parts) joined.append(joined.empty() ? "" : "; and it ").append(part);
    return joined;
}

// ---- Forms

// The library never looks these up, since it passes over gs and marked content: a form loses nothing by them.
constexpr std::string_view kNeverRead[] = {"ProcSet", "ExtGState", "Properties"};

// Whether the page's resources hold all that the library would look up in the form's own.
bool pageHoldsAll(OvoObj own, OvoObj page) {
    if (OvoObjEqual(own, page)) return true;
    Comparison comparison;
    for (const auto& [category, entries] : entriesOf(own)) {
        if (std::ranges::find(kNeverRead, OvoNameString(category)) != std::end(kNeverRead)) continue;
        const OvoObj pageEntries = entryOf(page, OvoNameValue(category));
        if (OvoObjEqual(entries, pageEntries)) continue;
        if (!isA(entries, OvoDict)) {
            if (!comparison.isSame(entries, pageEntries)) return false;
            continue;
        }
        for (const auto& [name, value] : entriesOf(entries)) {
            if (!comparison.isSame(value, entryOf(pageEntries, OvoNameValue(name)))) return false;
        }
    }
    return true;
}

// An image's mask, if the library does not read it.
const char* unreadMaskOf(OvoObj image) {
    const OvoObj soft = entryOf(image, "SMask");
    if (!isA(soft, OvoNull) && !isName(soft, "None")) return "soft mask (SMask)";
    if (isA(entryOf(image, "Mask"), OvoStream)) return "stencil mask (Mask)";
    return nullptr;
}

// ---- Transparency

bool isOpaque(OvoObj alpha) {
    return !(isA(alpha, OvoInteger) || isA(alpha, OvoFixed)) || OvoFixedValue(alpha) >= kFixedOne;
}

// What a graphics state asks for that is not drawn: "a soft mask", "the blend mode Multiply".
std::vector<std::string> transparencyOf(OvoObj state) {
    std::vector<std::string> asked;
    const OvoObj mask = entryOf(state, "SMask");
    if (!isA(mask, OvoNull) && !isName(mask, "None")) asked.emplace_back("a soft mask");
    if (!isOpaque(entryOf(state, "CA")) || !isOpaque(entryOf(state, "ca"))) asked.emplace_back("an opacity below 1");
    // Of a list of modes, the first is the one meant.
    OvoObj blend = entryOf(state, "BM");
    if (isA(blend, OvoArray)) blend = OvoArrayGet(blend, 0);
    if (isA(blend, OvoName) && !isName(blend, "Normal") && !isName(blend, "Compatible"))
        asked.push_back("the blend mode " + textOf(blend));
    return asked;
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
        if (isA(resources, OvoDict)) {
            inspectFonts(resources, warn);
            inspectXObjects(resources, warn);
            inspectGraphicsStates(resources, warn);
            inspectUnpainted(resources, warn);
        }
        inspectAnnotations(page, warn);
    } catch (const KSException&) {
        // Damage here is found again, and reported, when the page is drawn.
    }
}

void UnreadParts::inspectFonts(OvoObj resources, const Warn& warn) {
    for (const auto& [key, font] : entriesOf(resources, "Font")) {
        if (!isA(font, OvoDict)) continue;
        // The library may have said already that the words of the font are wrong, when it found them.
        const std::string misspelled = misspelledKey(libraryNameOf(key, font));
        const bool tellOfLetters = hasLettersOnlyInItsMap(font) && !told_.contains(misspelled);
        const std::string what = unreadFontParts(font, tellOfLetters);
        if (what.empty() || !isNew(identityOf(font, "Font", key))) continue;
        if (tellOfLetters) told_.insert(misspelled);
        // A stand-in draws a compact program, as this says: the library's own word of that stand-in is not repeated.
        if (const OvoObj base = entryOf(font, "BaseFont"); hasCompactProgram(font) && isA(base, OvoName))
            told_.insert(standInKey(textOf(base)));
        std::string message = "the font " + fontName(key, font);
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

std::string UnreadParts::newlyMisspelled(const std::string& fontNames) {
    constexpr std::string_view kBetween = ", ";
    std::string untold;
    for (size_t at = 0; at < fontNames.size();) {
        const size_t end = std::min(fontNames.find(kBetween, at), fontNames.size());
        const std::string name = fontNames.substr(at, end - at);
        if (isNew(misspelledKey(name))) untold.append(untold.empty() ? "" : kBetween).append(name);
        at = end + kBetween.size();
    }
    return untold;
}

void UnreadParts::inspectXObjects(OvoObj resources, const Warn& warn) {
    for (const auto& [key, xobject] : entriesOf(resources, "XObject")) {
        // What has been told of needs no second look.
        const std::string identity = identityOf(xobject, "XObject", key);
        if (!isA(xobject, OvoStream) || told_.contains(identity)) continue;
        const OvoObj dict = OvoStreamDict(xobject);
        const std::string name = textOf(key);
        if (hasName(dict, "Subtype", "Image")) {
            // A document may hold hundreds of such images, as the shadows of its shapes: each kind is told once.
            const char* mask = unreadMaskOf(dict);
            if (mask && isNew(std::string("mask/") + mask))
                warn("the image " + name + " has a " + mask + ", which is not read: it is drawn as an opaque box");
        } else if (hasName(dict, "Subtype", "Form")) {
            const OvoObj own = entryOf(dict, "Resources");
            if (!pageHoldsAll(own, resources) && isNew(identity))
                warn("the form " + name + " has resources of its own, which are not read: it uses the page's");
            // gs is passed over wherever it stands, and the form's own graphics states are never looked up.
            if (!OvoObjEqual(own, resources)) inspectGraphicsStates(own, warn);
        }
    }
}

void UnreadParts::inspectGraphicsStates(OvoObj resources, const Warn& warn) {
    // A document may give each of its transparent shapes a graphics state: each thing asked for is told once.
    for (const auto& [key, state] : entriesOf(resources, "ExtGState")) {
        std::string asked;
        for (const std::string& part : transparencyOf(state)) {
            if (isNew("transparency/" + part)) asked.append(asked.empty() ? "" : ", ").append(part);
        }
        if (asked.empty()) continue;
        warn("the graphics state " + textOf(key) + " asks for transparency (" + asked +
             "), which is not drawn: the page is painted opaque");
    }
}

// A document may give each of its gradients a shading of its own: each kind is told once.
void UnreadParts::inspectUnpainted(OvoObj resources, const Warn& warn) {
    for (const Unpainted& unpainted : kUnpainted) {
        const Entries entries = entriesOf(resources, unpainted.category);
        if (entries.empty() || !isNew(std::string("unpainted/") + unpainted.category)) continue;
        warn("the " + std::string(unpainted.kind) + ' ' + textOf(entries.front().first) + ' ' + unpainted.effect);
    }
}

// An annotation that shows nothing of its own, as a link without an appearance, loses nothing. Those with appearances
// are told of by kind, since a page may have hundreds.
void UnreadParts::inspectAnnotations(PDPage page, const Warn& warn) {
    const int32_t count = PDPageGetNumAnnots(page);
    for (int32_t index = 0; index < count; ++index) {
        const PDAnnot annotation = PDPageGetAnnot(page, index);
        if (PDAnnotGetFlags(annotation) & kHiddenAnnotation) continue;
        if (isA(entryOf(entryOf(PDAnnotGetOvoObj(annotation), "AP"), "N"), OvoNull)) continue;
        const KSAtom subtype = PDAnnotGetSubtype(annotation);
        const std::string kind = subtype == KSAtomNull ? "untyped" : fromDocumentText(KSAtomGetString(subtype));
        if (isNew("annotations/" + kind))
            warn("the " + kind + " annotations have appearances of their own, which are not drawn");
    }
}

}  // namespace vern::host
