// vern info
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "host/command.h"
#include "host/navigation.h"
#include "host/objects.h"
#include "host/terminal.h"
#include "host/unread.h"

namespace vern::host {
namespace {

void line(std::string_view key, const std::string& value) {
    std::printf("%-13s %s\n", (std::string(key) + ':').c_str(), value.c_str());
}

std::string formatted(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string infoEntry(PDDoc doc, const char* key) {
    std::string value(PDDocGetInfo(doc, key, nullptr, 0), '\0');
    PDDocGetInfo(doc, key, value.data(), int32_t(value.size() + 1));
    return value;
}

// A date that cannot be read is shown as it stands.
std::string readableDate(const std::string& text) {
    PDTimeRec time;
    if (!PDStringToTimeRec(text.c_str(), &time)) return text;
    return formatted("%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour, time.minute,
                     time.second);
}

void describeOrigin(PDDoc doc) {
    const auto show = [](const char* label, const std::string& value) {
        if (!value.empty()) line(label, fromDocumentText(value));
    };
    for (const char* key : {"Title", "Subject", "Keywords", "Author", "Creator", "Producer"}) {
        show(key, infoEntry(doc, key));
    }
    show("Created", readableDate(infoEntry(doc, "CreationDate")));
    show("Modified", readableDate(infoEntry(doc, "ModDate")));
}

void describePages(Document& document) {
    const int32_t count = PDDocGetNumPages(document.handle());
    line("Pages", std::to_string(count));
    if (count == 0) return;
    document.forEachPage({1, 1}, [](PDPage page, int) {
        Fixed width = 0, height = 0;
        PDPageGetSize(page, &width, &height);
        const int rotation = PDPageGetRotate(page);
        line("First page", formatted("%d x %d points", width / kFixedOne, height / kFixedOne) +
                               (rotation != 0 ? formatted(", rotated by %d degrees", rotation) : ""));
    });
}

// Whether `test` holds for the object, or for any element if it is an array.
bool anyOf(OvoObj objOrArray, auto test) {
    if (!isA(objOrArray, OvoArray)) return test(objOrArray);
    for (int32_t index = 0, count = OvoArrayLength(objOrArray); index < count; ++index)
        if (test(OvoArrayGet(objOrArray, index))) return true;
    return false;
}

// The library decodes no Flate, so a page whose content uses it cannot be drawn. The stream's dictionary says so
// without a byte of the stream being read, which keeps this cheap on long documents.
bool isFlate(OvoObj stream) {
    if (!isA(stream, OvoStream)) return false;
    return anyOf(entryOf(stream, "Filter"),
                 [](OvoObj filter) { return isName(filter, "FlateDecode") || isName(filter, "Fl"); });
}

// Whether an image or form that the page's resources name is in Flate, as the figures that pdfTeX copies from other
// files often are, though the page's own contents are not.
bool drawsXObjectInFlate(PDPage page) {
    const Entries xobjects = entriesOf(PDPageGetOvoResources(page), "XObject");
    return std::ranges::any_of(xobjects, [](const auto& entry) { return isFlate(entry.second); });
}

// The first page whose contents, images or forms use Flate. A page that raises ends the search: drawing it is what
// would report that.
std::optional<int> firstPageInFlate(PDDoc doc) {
    const KSAtom contentsKey = KSAtomFromString("Contents");
    // Pages may share an array of contents, which is then looked at once.
    std::unordered_set<uint32_t> seenArrays;
    try {
        for (int32_t index = 0, count = PDDocGetNumPages(doc); index < count; ++index) {
            const Held<PDPageRec, PDPageRelease> page(PDDocAcquirePage(doc, index));
            const OvoObj contents = entryOf(PDPageGetOvoObj(page.get()), contentsKey);
            const bool contentsSeen =
                isA(contents, OvoArray) &&
                !seenArrays.insert(OvoObjGetID(contents) * 2U + OvoObjIsIndirect(contents)).second;
            if ((!contentsSeen && anyOf(contents, isFlate)) || drawsXObjectInFlate(page.get())) return index + 1;
        }
    } catch (const KSException&) {
    }
    return std::nullopt;
}

void describeSecurity(PDDoc doc) {
    const bool encrypted = PDDocGetNewCryptHandler(doc) != KSAtomNull;
    line("Encrypted", encrypted ? "yes" : "no");
    if (!encrypted) return;

    constexpr std::pair<PDPerms, const char*> kNames[] = {{kPDPermPrint, "print"},
                                                          {kPDPermCopy, "copy"},
                                                          {kPDPermEdit, "edit"},
                                                          {kPDPermEditNotes, "annotate"},
                                                          {kPDPermSecure, "change security"}};
    std::string permitted = "read";
    for (const auto& [permission, name] : kNames) {
        if (PDDocGetPermissions(doc) & permission) permitted.append(", ").append(name);
    }
    line("Permissions", permitted);
}

KSBool listFont(PDFont font, void*, void*) {
    // The library may raise from here, past our destructors: ask it for everything before making any string.
    char name[64];
    PDFontGetName(font, name, sizeof name);
    const char* subtype = KSAtomGetString(PDFontGetSubtype(font));
    const char* embedded = PDFontIsEmbedded(font)                     ? ", embedded"
                           : hasCompactProgram(PDFontGetOvoObj(font)) ? ", embedded, not read"
                                                                      : "";
    std::printf("  %s (%s%s)\n", fromHostText(name).c_str(), fromHostText(subtype).c_str(), embedded);
    return true;
}

void listFonts(PDDoc doc) {
    std::puts("Fonts:");
    if (PDDocGetNumPages(doc) > 0) PDDocEnumFonts(doc, kPDAllPages, kPDLastPage, listFont, nullptr, nullptr, nullptr);
}

class InfoCommand final : public Command {
public:
    void declare(Options& options) override {
        options.flag("--outline", outline_, "List the bookmarks, closed ones included");
        options.flag("--annotations", annotations_, "List the notes and links of all pages");
        options.flag("--fonts", fonts_, "List the fonts of all pages");
    }

    void run(Document& document) override {
        document.leavePagesUnread();
        const PDDoc doc = document.handle();
        describeOrigin(doc);
        uint16_t major = 0, minor = 0;
        PDDocGetVersion(doc, &major, &minor);
        line("PDF version", formatted("%d.%d", major, minor));
        describePages(document);
        if (const auto page = firstPageInFlate(doc)) document.warn(flateIsUnsupported(document.path()), *page);
        describeSecurity(doc);
        if (outline_) listOutline(document);
        if (annotations_) listAnnotations(document);
        if (fonts_) listFonts(doc);
    }

private:
    bool outline_ = false;
    bool annotations_ = false;
    bool fonts_ = false;
};

}  // namespace

std::unique_ptr<Command> newInfoCommand() { return std::make_unique<InfoCommand>(); }

}  // namespace vern::host
