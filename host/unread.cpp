#include "host/unread.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/content_names.h"
#include "host/objects.h"
#include "host/states_in_force.h"
#include "host/terminal.h"

namespace vern::host {
namespace {

// Resources hold their objects shallow, and this is deep enough to find two copies of one equal. A file may make the
// copies branch at every level, so the values looked at are counted too: beyond that, two copies are taken to differ.
constexpr int kDeepestCompared = 8;
constexpr int kMostCompared = 4096;
constexpr int32_t kHiddenAnnotation = 0x02;
// Told once: a document in a spot colour has it in all its images.
constexpr const char* kSpotImage = "spot image";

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
std::string identityOf(OvoObj obj, const char* category, const std::string& key) {
    return OvoObjIsIndirect(obj) ? std::to_string(OvoObjGetID(obj)) : category + ('/' + key);
}

// ---- Fonts

// As the library's warnings name it.
std::string libraryNameOf(const std::string& key, OvoObj font) {
    const OvoObj base = entryOf(font, "BaseFont");
    return isA(base, OvoName) ? textOf(base) : fromDocumentText(key);
}

// "Comp (F1)": its own name if it has one, and the name the page gives it.
std::string fontName(const std::string& key, OvoObj font) {
    const OvoObj base = entryOf(font, "BaseFont");
    if (!isA(base, OvoName)) return fromDocumentText(key);
    return textOf(base) + " (" + fromDocumentText(key) + ")";
}

// The encodings that the library knows by name for any font. StandardEncoding is not among them: a font that is
// not symbolic takes it without asking, and a symbolic one never.
bool isKnownEncoding(OvoObj name) {
    return isName(name, "WinAnsiEncoding") || isName(name, "MacRomanEncoding") || isName(name, "MacExpertEncoding");
}

// Whether the font's /Encoding names its glyphs to the library even if the font is symbolic: a known encoding, or a
// Differences array, which a writer fills with the names of the glyphs that it shows.
bool hasNamingEncoding(OvoObj font) {
    const OvoObj encoding = entryOf(font, "Encoding");
    if (!isA(encoding, OvoDict)) return isKnownEncoding(encoding);
    const OvoObj differences = entryOf(encoding, "Differences");
    return isKnownEncoding(entryOf(encoding, "BaseEncoding")) ||
           (isA(differences, OvoArray) && OvoArrayLength(differences) > 0);
}

// A font's codes are its own when no encoding names its glyphs, except that a Type 1 program embedded in it names
// them itself, and is read for that. Any encoding serves a font that is not symbolic, as the standard one stands in
// for a name that the library does not know.
bool hasCodesOfItsOwn(OvoObj font, OvoObj descriptor) {
    const OvoObj flags = entryOf(descriptor, "Flags");
    const bool symbolic = isA(flags, OvoInteger) && (OvoIntegerValue(flags) & kPDFontSymbolic) != 0;
    if (!symbolic && !isA(entryOf(font, "Encoding"), OvoNull)) return false;
    if (hasNamingEncoding(font)) return false;
    const bool isType1 = hasName(font, "Subtype", "Type1") || hasName(font, "Subtype", "MMType1");
    return !isType1 || !isA(entryOf(descriptor, "FontFile"), OvoStream);
}

// Whether the font's letters are given only by a ToUnicode map.
bool hasLettersOnlyInItsMap(OvoObj font) {
    return !isA(entryOf(font, "ToUnicode"), OvoNull) && hasCodesOfItsOwn(font, entryOf(font, "FontDescriptor"));
}

// An embedded TrueType font without an encoding, described as other than Latin text: the words know no name for any
// of its glyphs, whatever its program holds, so none of its codes is a letter or a space, and a line of it is one
// word. (The library itself tells the standard fonts of symbols, which are not embedded.)
bool isUnnamedTrueType(OvoObj font) {
    if (!hasName(font, "Subtype", "TrueType") || !isA(entryOf(font, "Encoding"), OvoNull)) return false;
    const OvoObj descriptor = entryOf(font, "FontDescriptor"), flags = entryOf(descriptor, "Flags");
    const bool isLatin = isA(flags, OvoInteger) && (OvoIntegerValue(flags) & kPDFontNonsymbolic) != 0;
    return isA(entryOf(descriptor, "FontFile2"), OvoStream) && !isLatin;
}

// Whether the font's codes are its own, in a compact program, which is not read, or in a TrueType font that names
// none of its glyphs, and no ToUnicode map gives their letters either.
bool hasUnnamedLetters(OvoObj font) {
    return isA(entryOf(font, "ToUnicode"), OvoNull) && (hasCompactProgram(font) || isUnnamedTrueType(font)) &&
           hasCodesOfItsOwn(font, entryOf(font, "FontDescriptor"));
}

// The codes of a compact program may be plain ASCII, as Ghostscript writes them for TeX's fonts, or may not: only the
// program, which is not read, would tell.
bool mayHaveRightLetters(OvoObj font) { return hasCompactProgram(font); }

bool isComposite(OvoObj font) { return hasName(font, "Subtype", "Type0"); }

// What is lost of the font, the letters that only its ToUnicode map gives if asked.
std::string unreadFontParts(OvoObj font, bool tellOfLetters) {
    if (isComposite(font)) {
        return "is a composite (Type 0) font, which is not read: its text is drawn and copied as single-byte Latin "
               "letters, and is likely to be wrong";
    }
    std::vector<std::string_view> parts;
    if (hasCompactProgram(font)) {
        parts.push_back("is embedded in a compact form (FontFile3), which is not read, so a substitute draws its text");
    }
    if (tellOfLetters && hasUnnamedLetters(font)) {
        parts.push_back(
            "has codes of its own, whose letters no map gives: its words may be copied and found as the "
            "wrong letters, or not at all");
    } else if (tellOfLetters) {
        parts.push_back(mayHaveRightLetters(font)
                            ? "has codes of its own, whose letters only its ToUnicode map gives, which is not read: "
                              "its words may be copied and found as the wrong letters, or not at all"
                            : "has codes of its own, whose letters only its ToUnicode map gives, which is not read: "
                              "its words are copied and found as the wrong letters, or not at all");
    }
    std::string joined;
    for (const std::string_view part : parts) joined.append(joined.empty() ? "" : "; and it ").append(part);
    return joined;
}

// ---- Forms

// The category of the page's resources in which the library looks up a form's name of that use: what the form's own
// resources hold under it is not read. It looks up no graphics state nor shading, as it passes over gs and sh, so a
// form loses nothing by holding them; and it finds a layer's properties in the form's own resources.
const char* pageCategoryOf(NameUse use) {
    switch (use) {
    case NameUse::Font: return "Font";
    case NameUse::XObject: return "XObject";
    case NameUse::Pattern: return "Pattern";
    case NameUse::ColorSpace: return "ColorSpace";
    case NameUse::GraphicsState:
    case NameUse::Shading: return nullptr;
    }
    return nullptr;
}

// The names that the form's content uses, of those that its own resources hold, under which the page's resources
// hold something else, or nothing: each once, in the order of first use.
std::vector<std::pair<NameUse, std::string>> namesHeldOtherwise(const ContentNames& names, OvoObj own, OvoObj page) {
    std::vector<std::pair<NameUse, std::string>> differing;
    if (!isA(own, OvoDict) || OvoObjEqual(own, page)) return differing;
    Comparison comparison;
    for (const ContentNames::Use& use : names.uses) {
        const char* category = pageCategoryOf(use.use);
        if (category == nullptr) continue;
        const OvoObj held = named(own, category, use.name);
        if (!isA(held, OvoNull) && !comparison.isSame(held, named(page, category, use.name)))
            differing.emplace_back(use.use, use.name);
    }
    return differing;
}

// An image's mask, if the library does not read it. The samples that a colour key would leave out are drawn too.
const char* unreadMaskOf(OvoObj image) {
    const OvoObj soft = entryOf(image, "SMask");
    if (!isA(soft, OvoNull) && !isName(soft, "None")) return "soft mask (SMask)";
    const OvoObj mask = entryOf(image, "Mask");
    if (isA(mask, OvoStream)) return "stencil mask (Mask)";
    if (isA(mask, OvoArray)) return "colour-key mask (Mask)";
    return nullptr;
}

// The colorant of an image's Separation space, itself or beneath an Indexed one, if it is not black. Its tints are
// not converted but drawn as greys, which is right only for black ink (and for None, which is not drawn at all). ""
// if there is none such.
std::string spotInkOf(OvoObj image, OvoObj resources) {
    constexpr int32_t kSeparationLength = 4;
    OvoObj space = entryOf(image, "ColorSpace");
    if (isA(space, OvoName)) {
        const OvoObj named = entryOf(entryOf(resources, "ColorSpace"), OvoNameValue(space));
        if (!isA(named, OvoNull)) space = named;
    }
    if (isA(space, OvoArray) && OvoArrayLength(space) > 1 && isName(OvoArrayGet(space, 0), "Indexed"))
        space = OvoArrayGet(space, 1);
    if (!isA(space, OvoArray) || OvoArrayLength(space) < kSeparationLength ||
        !isName(OvoArrayGet(space, 0), "Separation"))
        return "";
    const OvoObj ink = OvoArrayGet(space, 1);
    if (!isA(ink, OvoName) || isName(ink, "Black") || isName(ink, "All") || isName(ink, "None")) return "";
    return textOf(ink);
}

// ---- Transparency

bool isOpaque(OvoObj alpha) {
    return !(isA(alpha, OvoInteger) || isA(alpha, OvoFixed)) || OvoFixedValue(alpha) >= kFixedOne;
}

// What a graphics state asks for that is not drawn: "a soft mask", "the blend mode Multiply". An opacity is lost only
// where something that it applies to is painted while it is in force: strokes take one, and fills, text and images
// the other. `painted` holds the entries that were.
std::vector<std::string> transparencyOf(OvoObj state, EntrySet painted) {
    std::vector<std::string> asked;
    const OvoObj mask = entryOf(state, "SMask");
    if (!isA(mask, OvoNull) && !isName(mask, "None")) asked.emplace_back("a soft mask");
    const auto isLost = [&](StateEntry entry, const char* key) {
        return (painted & bitOf(entry)) != 0 && !isOpaque(entryOf(state, key));
    };
    if (isLost(StateEntry::StrokeOpacity, "CA") || isLost(StateEntry::FillOpacity, "ca"))
        asked.emplace_back("an opacity below 1");
    // Of a list of modes, the first is the one meant.
    OvoObj blend = entryOf(state, "BM");
    if (isA(blend, OvoArray)) blend = OvoArrayGet(blend, 0);
    if (isA(blend, OvoName) && !isName(blend, "Normal") && !isName(blend, "Compatible"))
        asked.push_back("the blend mode " + textOf(blend));
    return asked;
}

// The rest of what a graphics state may set, which gs, passed over, does not apply. The entries that are not named
// here change nothing on a screen: transfer, generation and halftone functions, flatness, intent and overprint.
// The line style is lost only where something is stroked while it is in force; the font is lost wherever it is set,
// since the text that follows is drawn in another.
struct Unapplied {
    const char* key;
    const char* what;
    std::optional<StateEntry> lostWherePainted;  // none for an entry lost wherever it is set
};
constexpr Unapplied kUnapplied[] = {
    {"LW", "a line width", StateEntry::LineWidth},
    {"LC", "a line cap", StateEntry::LineCap},
    {"LJ", "a line join", StateEntry::LineJoin},
    {"ML", "a miter limit", StateEntry::MiterLimit},
    {"D", "a dash", StateEntry::Dash},
    {"Font", "a font", std::nullopt},
};

// Whether the state sets the entry, and something that it applies to is painted while it is in force.
bool isUnappliedOn(OvoObj state, const Unapplied& unapplied, EntrySet painted) {
    const bool isLost = !unapplied.lostWherePainted || (painted & bitOf(*unapplied.lostWherePainted)) != 0;
    return isLost && !isA(entryOf(state, unapplied.key), OvoNull);
}

// "a, b and c"
std::string listed(const std::vector<std::string>& parts) {
    std::string list;
    for (size_t index = 0; index < parts.size(); ++index) {
        list.append(index == 0 ? "" : index + 1 == parts.size() ? " and " : ", ").append(parts[index]);
    }
    return list;
}

}  // namespace

struct Unpainted {
    const char* category;
    const char* kind;
    const char* effect;
};

namespace {

// Resources whose operators are passed over, and what that does to the page. A shading pattern is a kind of its own:
// where a tile is lost, a gradient is painted as a block of the colour before it, which may be the whole page.
constexpr Unpainted kTilingPattern = {"Pattern", "pattern",
                                      "is not painted: what it fills takes the colour set before it"};
constexpr Unpainted kShadingPattern = {
    "Pattern", "pattern", "is not painted: it is a shading, and what it fills takes the colour set before it"};
constexpr Unpainted kShading = {"Shading", "shading", "is not drawn"};
constexpr int kShadingPatternType = 2;

// What is lost by a resource of the category, "Pattern" or "Shading".
const Unpainted& unpaintedOf(std::string_view category, OvoObj resource) {
    if (category != kTilingPattern.category) return kShading;
    const OvoObj type = entryOf(resource, "PatternType");
    return isA(type, OvoInteger) && OvoIntegerValue(type) == kShadingPatternType ? kShadingPattern : kTilingPattern;
}

std::string toldKey(const Unpainted& unpainted) {
    return std::string("unpainted/") + unpainted.category + '/' + unpainted.effect;
}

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

// One page's content, and that of the forms that it draws, looked into for the resources that it uses.
class UnreadParts::Visit {
public:
    Visit(UnreadParts& parts, OvoObj pageResources, const Warn& warn)
        : parts_(parts), pageResources_(pageResources), warn_(warn) {}

    void page(OvoObj contents) {
        pageNames_ = &parts_.namesIn(contents);
        content(*pageNames_, pageResources_, 0);
    }

private:
    void content(const ContentNames& names, OvoObj resources, int depth) {
        for (const ContentNames::Use& use : names.uses) resource(use, resources, depth);
    }

    // Followed once for the page, and only if something asks.
    const StatesInForce& statesInForce() {
        if (!states_) {
            states_.emplace(*pageNames_, pageResources_,
                            [this](OvoObj contents) -> const ContentNames& { return parts_.namesIn(contents); });
        }
        return *states_;
    }

    // The library looks a form's fonts, XObjects, patterns and colour spaces up in the page's resources, so those
    // are what it draws, or misses; graphics states, shadings and patterns are lost wherever they stand.
    void resource(const ContentNames::Use& use, OvoObj resources, int depth) {
        const std::string& name = use.name;
        if (const char* category = pageCategoryOf(use.use)) parts_.usedByContent_[category].insert(name);
        switch (use.use) {
        case NameUse::Font: return parts_.inspectFont(name, named(pageResources_, "Font", name), warn_);
        case NameUse::GraphicsState: return graphicsState(name, named(resources, "ExtGState", name));
        case NameUse::Shading: return unpainted("Shading", name, named(resources, "Shading", name));
        case NameUse::Pattern: return pattern(name, resources);
        case NameUse::XObject: return xobject(name, named(pageResources_, "XObject", name), resources, depth);
        case NameUse::ColorSpace: return;
        }
    }

    void graphicsState(const std::string& key, OvoObj state) {
        // What a state holds that is lost wherever it is set needs nothing followed.
        if (parts_.untoldPartsOf(state).empty()) return;
        parts_.inspectGraphicsState(key, state, statesInForce().paintedUnder(state), warn_);
    }

    void unpainted(const char* category, const std::string& key, OvoObj resource) {
        if (!isA(resource, OvoNull)) parts_.inspectUnpainted(unpaintedOf(category, resource), key, warn_);
    }

    // The library reads a tiling pattern that it does not paint, and finds what its own resources hold missing
    // from the page's: that says no more than that the pattern is not painted.
    void pattern(const std::string& key, OvoObj resources) {
        const OvoObj own = named(resources, "Pattern", key), page = named(pageResources_, "Pattern", key);
        unpainted("Pattern", key, own);
        for (const OvoObj pattern : {own, page}) {
            if (!isA(pattern, OvoStream) || &unpaintedOf("Pattern", pattern) != &kTilingPattern) continue;
            for (const NameUse use : {NameUse::Font, NameUse::XObject, NameUse::Pattern, NameUse::ColorSpace}) {
                for (const auto& entry : entriesOf(entryOf(OvoStreamDict(pattern), "Resources"), pageCategoryOf(use)))
                    parts_.heldByUnpainted_[pageCategoryOf(use)].insert(fromDocumentText(OvoNameString(entry.first)));
            }
        }
    }

    void xobject(const std::string& key, OvoObj xobject, OvoObj resources, int depth) {
        if (!isA(xobject, OvoStream)) return;
        const OvoObj dict = OvoStreamDict(xobject);
        const std::string name = fromDocumentText(key);
        if (hasName(dict, "Subtype", "Image")) {
            // A document may hold hundreds of such images, as the shadows of its shapes: each kind is told once.
            if (const char* mask = unreadMaskOf(dict); mask && parts_.isNew(std::string("mask/") + mask)) {
                warn_("the image " + name + " has a " + mask + ", which is not read: it is drawn as an opaque box");
            }
            if (const std::string ink = spotInkOf(dict, pageResources_); !ink.empty() && parts_.isNew(kSpotImage)) {
                warn_("the image " + name + " is in the spot colour " + ink +
                      " (a Separation), whose tints are not converted: it is drawn in greys");
            }
            return;
        }
        if (!hasName(dict, "Subtype", "Form") || !formsLookedInto_.insert(OvoObjGetID(xobject)).second) return;
        const ContentNames& names = parts_.namesIn(xobject);
        const OvoObj own = entryOf(dict, "Resources");
        if (const auto differing = namesHeldOtherwise(names, own, pageResources_); !differing.empty())
            tellOfOwnResources(name, xobject, differing, selfReach(xobject, differing));
        // What it uses of its own resources is lost as it would be on the page.
        if (depth < kDeepestForm) {
            drawing_.push_back(xobject);
            content(names, isA(own, OvoDict) ? own : resources, depth + 1);
            drawing_.pop_back();
        }
    }

    // Where a name that the form's own resources hold otherwise leads the library back into the form.
    struct SelfReach {
        std::string name;     // none if no name does
        const char* reached;  // "the form itself", or "a form that draws it"
    };

    // Under a name that the form's own resources hold otherwise, the page's may hold the form itself, or one that
    // draws it: the library then finds it drawing itself.
    SelfReach selfReach(OvoObj form, const std::vector<std::pair<NameUse, std::string>>& differing) const {
        for (const auto& [use, key] : differing) {
            const OvoObj held = use == NameUse::XObject ? named(pageResources_, "XObject", key) : OvoNewNull();
            if (!isA(held, OvoStream)) continue;
            if (OvoObjEqual(held, form)) return {fromDocumentText(key), "the form itself"};
            if (std::ranges::any_of(drawing_, [&](OvoObj drawing) { return OvoObjEqual(held, drawing); }))
                return {fromDocumentText(key), "a form that draws it"};
        }
        return {"", nullptr};
    }

    // The names, each once as shown, and where one of them leads back into the form: the page that fails is given
    // that as its cause, and the form is told of once for the document.
    void tellOfOwnResources(const std::string& name, OvoObj form,
                            const std::vector<std::pair<NameUse, std::string>>& differing, const SelfReach& reach) {
        if (!reach.name.empty() && parts_.undrawnFormCause_.empty()) {
            parts_.undrawnFormCause_ = "the form " + name + " names " + reach.name +
                                       " in resources of its own, which are not read, and under that name the "
                                       "page's resources hold " +
                                       reach.reached;
        }
        if (!parts_.isNew(std::to_string(OvoObjGetID(form)))) return;
        std::vector<std::string> shown;
        for (const auto& [use, key] : differing) {
            const std::string text = fromDocumentText(key);
            if (std::ranges::find(shown, text) == shown.end()) shown.push_back(text);
        }
        std::string message = "the form " + name +
                              " has resources of its own, which are not read: it uses what the page's resources hold "
                              "under the name" +
                              (shown.size() == 1 ? " " : "s ") + listed(shown);
        if (!reach.name.empty())
            message += (shown.size() == 1 ? ", which is " : "; under " + reach.name + " that is ") + reach.reached +
                       ", so that it cannot be drawn";
        warn_(message);
    }

    UnreadParts& parts_;
    OvoObj pageResources_;
    const Warn& warn_;
    const ContentNames* pageNames_ = nullptr;
    std::optional<StatesInForce> states_;
    std::set<int32_t> formsLookedInto_;
    std::vector<OvoObj> drawing_;  // the forms whose content is being looked into, outermost first
};

void UnreadParts::inspect(PDPage page, const Warn& warn) {
    undrawnFormCause_.clear();
    heldByUnpainted_.clear();
    usedByContent_.clear();
    if (leavesPagesUnread_) return;
    try {
        const OvoObj resources = PDPageGetOvoResources(page);
        // Most pages use nothing that is lost, or only what has been told: their content is not read.
        if (isA(resources, OvoDict) && mayTellOf(resources))
            Visit(*this, resources, warn).page(entryOf(PDPageGetOvoObj(page), "Contents"));
        inspectAnnotations(page, warn);
    } catch (const KSException&) {
        // Damage here is found again, and reported, when the page is drawn.
    }
}

const ContentNames& UnreadParts::namesIn(OvoObj contents) {
    std::string key;  // none for what is not content, which holds no names
    if (isA(contents, OvoStream) || (isA(contents, OvoArray) && OvoObjIsIndirect(contents))) {
        key = std::to_string(OvoObjGetID(contents)) + (isA(contents, OvoArray) ? " array" : "");
    } else if (isA(contents, OvoArray)) {
        for (int32_t index = 0, count = OvoArrayLength(contents); index < count; ++index)
            key.append(std::to_string(OvoObjGetID(OvoArrayGet(contents, index)))).push_back(',');
    }
    const auto [at, isNew] = scanned_.try_emplace(key);
    if (isNew) at->second = scanNames(readContent(contents));
    return at->second;
}

bool UnreadParts::followsFromTold(KSErrorCode code, const std::string& detail) const {
    if (code == kContentErrorAlreadyRunning) return !undrawnFormCause_.empty();
    const struct {
        KSErrorCode code;
        const char* category;
    } kMissing[] = {{kContentErrorXObjectNotFound, "XObject"},
                    {kContentErrorFontNotInResources, "Font"},
                    {kContentErrorColorSpaceNotFound, "ColorSpace"},
                    {kContentErrorPatternNotFound, "Pattern"}};
    for (const auto& missing : kMissing) {
        if (code != missing.code) continue;
        // "F1", or "F1, asked for by the form Fm0"
        const std::string name = detail.substr(0, detail.find(", "));
        const auto isIn = [&](const std::map<std::string, std::set<std::string>>& names) {
            const auto found = names.find(missing.category);
            return found != names.end() && found->second.contains(name);
        };
        return isIn(heldByUnpainted_) && !isIn(usedByContent_);
    }
    return false;
}

bool UnreadParts::mayTellOf(OvoObj resources) {
    for (const auto& [key, font] : entriesOf(resources, "Font")) {
        if (!untoldLossOf(OvoNameString(key), font).empty()) return true;
    }
    for (const auto& [key, state] : entriesOf(resources, "ExtGState")) {
        if (!untoldPartsOf(state).empty()) return true;
    }
    for (const char* category : {kTilingPattern.category, kShading.category}) {
        for (const auto& entry : entriesOf(resources, category)) {
            const Unpainted& unpainted = unpaintedOf(category, entry.second);
            if (!told_.contains(toldKey(unpainted))) return true;
            // What the library then misses of a tiling pattern's own resources, on each page that fills with it,
            // only follows from the pattern: the content says whether the page asks for it too.
            const bool hasOwnResources =
                isA(entry.second, OvoStream) && isA(entryOf(OvoStreamDict(entry.second), "Resources"), OvoDict);
            if (&unpainted == &kTilingPattern && hasOwnResources) return true;
        }
    }
    return std::ranges::any_of(entriesOf(resources, "XObject"), [&](const auto& entry) {
        const OvoObj dict = isA(entry.second, OvoStream) ? OvoStreamDict(entry.second) : OvoNewNull();
        const bool hasUntoldInk = !told_.contains(kSpotImage) && !spotInkOf(dict, resources).empty();
        return hasName(dict, "Subtype", "Form") ||
               (hasName(dict, "Subtype", "Image") && (untoldMaskOf(dict) || hasUntoldInk));
    });
}

std::string UnreadParts::untoldLossOf(const std::string& key, OvoObj font) {
    if (!isA(font, OvoDict) || told_.contains(identityOf(font, "Font", key))) return "";
    return unreadFontParts(font, mayTellOfLetters(key, font));
}

bool UnreadParts::mayTellOfLetters(const std::string& key, OvoObj font) const {
    // The library may have said already that the words of the font are wrong, when it found them.
    return tellsOfWords_ && (hasLettersOnlyInItsMap(font) || hasUnnamedLetters(font)) &&
           !told_.contains(misspelledKey(libraryNameOf(key, font)));
}

void UnreadParts::inspectFont(const std::string& key, OvoObj font, const Warn& warn) {
    const std::string what = untoldLossOf(key, font);
    if (what.empty()) return;
    // What is told of a composite font says that its words are wrong, as the library's word of the glyphs that it
    // cannot spell would say again.
    if (mayTellOfLetters(key, font) || isComposite(font)) told_.insert(misspelledKey(libraryNameOf(key, font)));
    told_.insert(identityOf(font, "Font", key));
    // A stand-in draws a compact program, as this says: the library's own word of that stand-in is not repeated.
    if (const OvoObj base = entryOf(font, "BaseFont"); hasCompactProgram(font) && isA(base, OvoName))
        told_.insert(standInKey(textOf(base)));
    std::string message = "the font " + fontName(key, font);
    warn(message.append(" ").append(what));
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

const char* UnreadParts::untoldMaskOf(OvoObj image) {
    const char* mask = unreadMaskOf(image);
    return mask && !told_.contains(std::string("mask/") + mask) ? mask : nullptr;
}

// A document may give each of its transparent shapes a graphics state: each thing asked for is told once.
std::vector<std::string> UnreadParts::untoldPartsOf(OvoObj state) {
    std::vector<std::string> parts;
    if (!isA(state, OvoDict)) return parts;
    for (std::string& part : transparencyOf(state, kEveryEntry)) {
        if (!told_.contains("transparency/" + part)) parts.push_back(std::move(part));
    }
    for (const Unapplied& unapplied : kUnapplied) {
        if (isUnappliedOn(state, unapplied, kEveryEntry) && !told_.contains(std::string("unapplied/") + unapplied.what))
            parts.emplace_back(unapplied.what);
    }
    return parts;
}

void UnreadParts::inspectGraphicsState(const std::string& key, OvoObj state, EntrySet painted, const Warn& warn) {
    std::vector<std::string> asked, set;
    for (const std::string& part : transparencyOf(state, painted)) {
        if (isNew("transparency/" + part)) asked.push_back(part);
    }
    for (const Unapplied& unapplied : kUnapplied) {
        if (isUnappliedOn(state, unapplied, painted) && isNew(std::string("unapplied/") + unapplied.what))
            set.emplace_back(unapplied.what);
    }
    const std::string name = fromDocumentText(key);
    if (!asked.empty()) {
        std::string list;
        for (const std::string& part : asked) list.append(list.empty() ? "" : ", ").append(part);
        warn("the graphics state " + name + " asks for transparency (" + list +
             "), which is not drawn: the page is painted opaque");
    }
    if (!set.empty()) {
        warn("the graphics state " + name + " sets " + listed(set) + (set.size() == 1 ? ", which is" : ", which are") +
             " not applied");
    }
}

// A document may give each of its gradients a shading of its own: each kind is told once.
void UnreadParts::inspectUnpainted(const Unpainted& unpainted, const std::string& key, const Warn& warn) {
    if (isNew(toldKey(unpainted)))
        warn("the " + std::string(unpainted.kind) + ' ' + fromDocumentText(key) + ' ' + unpainted.effect);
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
