// Takes a whole file the way a viewer's tools do: opens it, repairing if need be, then for its first pages looks at
// every element and resource without drawing, reads each word, selects and copies all the text, finds a few words, and
// shows a page through the page cache.
#include <algorithm>
#include <vector>

#include <vern/vern.h>

#include "document/page.h"
#include "support/bytes.h"
#include "tests/common/document_fixture.h"

namespace {

using namespace vern;

constexpr int32_t kMaxPages = 3;
constexpr int kMaxDepth = 3;               // of forms inside forms, and of Type 3 glyphs that show text
// Shared by everything reached from one page, because forms and glyphs can multiply the work far
// beyond the size of the file.
constexpr int32_t kMaxElements = 20000;    // of one page, its forms and its glyphs together
constexpr int32_t kMaxCharProcs = 64;      // of one font
constexpr uint32_t kMaxSamples = 1 << 18;  // bytes of an inline image that are copied
constexpr int32_t kMaxMatches = 16;        // of one search
constexpr int32_t kLookupBytes = 256 * 4;  // the largest colour table
constexpr int32_t kHighlights = 8;
constexpr Fixed kCacheScale = kFixedOne / 4;

// Runs the calls in order, each in its own caught, so that one that raises does not stop the rest.
void tryEach(auto... calls) { (caught(calls), ...); }

// What one page's walk has left to spend, and how deep it is.
struct Walk {
    int32_t elementsLeft = kMaxElements;
    int depth = 0;

    // False from the last permitted element on, and it stays false, so enumerations further out
    // also stop at their next element.
    bool spend() { return --elementsLeft > 0; }
};
// The callbacks get their Walk as an untyped pointer, so an enumeration with kElements or
// kResources must be given the address of a Walk.
Walk& walkOf(void* data) { return *static_cast<Walk*>(data); }

// Runs `body` one level deeper, unless that is too deep.
void deeper(Walk& walk, auto body) {
    // Too deep is not an error: the body is skipped and the enumeration goes on.
    if (walk.depth >= kMaxDepth) return;
    ++walk.depth;
    // Caught here so that the depth is restored below even when the body raises.
    caught(body);
    --walk.depth;
}

void lookAtGraphic(PDGraphic graphic) {
    FixedRect box;
    FixedMatrix matrix;
    PDGraphicState state;
    tryEach([&] { PDGraphicGetBBox(graphic, &box); }, [&] { PDGraphicGetCurrentMatrix(graphic, &matrix); },
            [&] { PDGraphicGetState(graphic, &state, sizeof state); });
}

// Declared early because the calls form a loop: hearText looks at a font, whose glyph procedures
// are walked with kElements, which leads back to hearText.
void lookAtFont(PDFont font, Walk& walk);

constexpr PDPathEnumMonitor kSegments{
    .moveTo = [](const FixedPoint*, void*) -> KSBool { return true; },
    .lineTo = [](const FixedPoint*, void*) -> KSBool { return true; },
    .curveTo = [](const FixedPoint*, const FixedPoint*, const FixedPoint*, void*) -> KSBool { return true; },
    .curveToV = [](const FixedPoint*, const FixedPoint*, void*) -> KSBool { return true; },
    .curveToY = [](const FixedPoint*, const FixedPoint*, void*) -> KSBool { return true; },
    .rect = [](const FixedPoint*, const FixedPoint*, void*) -> KSBool { return true; },
    .closePath = [](void*) -> KSBool { return true; }};

// Looks at one text element and, one level deeper, at its font. That step is what ends the
// recursion when a Type 3 glyph shows text in its own font.
KSBool hearText(PDText text, void* data) {
    Walk& walk = walkOf(data);
    lookAtGraphic(text);
    // Cleared, so that the font is null if reading the state raises.
    PDTextState state{};
    tryEach(
        [&] {
            PDTextEnum(
                text, [](PDFont, const char*, int32_t, Fixed, void*) -> KSBool { return true; }, data);
        },
        [&] { PDTextGetState(text, &state, sizeof state); });
    if (state.font) deeper(walk, [&] { lookAtFont(state.font, walk); });
    return walk.spend();
}

KSBool hearPath(PDPath path, void* data) {
    lookAtGraphic(path);
    tryEach([&] { PDPathEnum(path, &kSegments, data); }, [&] { PDPathGetPaintOp(path); });
    return walkOf(data).spend();
}

KSBool hearInlineImage(PDInlineImage image, void* data) {
    lookAtGraphic(image);
    PDImageAttrs attrs{};
    if (caught([&] { PDInlineImageGetAttrs(image, &attrs, sizeof attrs); }) == 0) {
        // Cuts a long image short: of 300000 bytes only 262144 are asked for.
        const uint32_t length = std::min(attrs.dataLength, kMaxSamples);
        // At least one byte, so that data() points at storage even for an empty image. In the
        // short read below, a length of 5 becomes 4 while 0 stays 0 instead of wrapping round.
        std::vector<uint8_t> samples(std::max(length, 1u)), table(kLookupBytes);
        // The whole, and one byte too few.
        tryEach([&] { PDInlineImageGetData(image, samples.data(), length); },
                [&] { PDInlineImageGetData(image, samples.data(), length - (length > 0)); },
                [&] { PDInlineImageColorSpaceGetIndexLookup(image, table.data(), kLookupBytes); },
                [&] { PDInlineImageColorSpaceGetIndexLookup(image, table.data(), 1); });
    }
    return walkOf(data).spend();
}

// XObjects met in the contents are only counted here. Their insides are reached through the
// resources, by hearXObject.
constexpr PDGraphicEnumMonitor kElements{
    .text = hearText,
    .path = hearPath,
    .inlineImage = hearInlineImage,
    .xobject = [](const char*, const FixedRect*, void* data) -> KSBool { return walkOf(data).spend(); },
    .save = [](void* data) -> KSBool { return walkOf(data).spend(); },
    .restore = [](void* data) -> KSBool { return walkOf(data).spend(); },
    .glyphWidth = [](Fixed, Fixed, void* data) -> KSBool { return walkOf(data).spend(); },
    .glyphCacheDevice = [](const Fixed*, void* data) -> KSBool { return walkOf(data).spend(); }};

// Asks what any XObject can answer, whatever its subtype; the data and filter callbacks accept
// everything and keep nothing.
void lookAtXObjectData(PDXObject xobject) {
    OvoObj stream;
    tryEach([&] { PDXObjectGetSubtype(xobject); }, [&] { stream = PDXObjectGetOvoObj(xobject); },
            [&] { PDXObjectGetDataLength(xobject); },
            [&] {
                PDXObjectGetData(
                    xobject, [](const uint8_t*, int32_t, void*) -> KSBool { return true; }, nullptr);
            },
            [&] {
                PDXObjectEnumFilters(
                    xobject, [](const char*, OvoObj, void*) -> KSBool { return true; }, nullptr);
            });
}

// The colour table is asked for twice, with room for the largest table and with room for a single
// byte.
void lookAtImage(PDImage image) {
    PDImageAttrs attrs{};
    std::vector<uint8_t> table(kLookupBytes);
    tryEach([&] { PDImageGetAttrs(image, &attrs, sizeof attrs); },
            [&] { PDImageColorSpaceGetIndexLookup(image, table.data(), kLookupBytes); },
            [&] { PDImageColorSpaceGetIndexLookup(image, table.data(), 1); });
}

// Needed ahead of kResources, which holds their addresses, while hearXObject gets back to
// kResources through lookAtForm.
KSBool hearFont(PDFont font, const char*, void* data);
KSBool hearXObject(PDXObject xobject, const char*, void* data);

constexpr PDResourceEnumMonitor kResources{
    .font = hearFont,
    .xobject = hearXObject,
    .procSet = [](const char*, void* data) -> KSBool { return walkOf(data).spend(); },
    .colorSpace = [](const char*, void* data) -> KSBool { return walkOf(data).spend(); }};

// Walks the form's contents and resources with the caller's Walk, so nested forms draw on the
// page's allowance and do not get one of their own.
void lookAtForm(PDForm form, Walk& walk) {
    FixedRect box;
    FixedMatrix matrix;
    tryEach([&] { PDFormGetFormType(form); }, [&] { PDFormGetBBox(form, &box); },
            [&] { PDFormGetMatrix(form, &matrix); }, [&] { PDFormGetXUIDOvoObj(form); },
            [&] { PDFormEnumPaintProc(form, &kElements, &walk); },
            [&] { PDFormEnumResources(form, &kResources, &walk); });
}

KSBool hearXObject(PDXObject xobject, const char*, void* data) {
    Walk& walk = walkOf(data);
    lookAtXObjectData(xobject);
    // Stays 0 if the subtype cannot be read, and the object is then meant to be taken for neither
    // an image nor a form.
    KSAtom subtype = 0;
    caught([&] { subtype = PDXObjectGetSubtype(xobject); });
    if (subtype == KSAtomFromString("Image")) lookAtImage(xobject);
    // A form may list itself among its resources; the depth limit ends that.
    if (subtype == KSAtomFromString("Form")) deeper(walk, [&] { lookAtForm(xobject, walk); });
    return walk.spend();
}

// Adds no level of its own: a font leads further only through text in its glyphs, and hearText
// counts that.
KSBool hearFont(PDFont font, const char*, void* data) {
    lookAtFont(font, walkOf(data));
    return walkOf(data).spend();
}

// The glyphs of a Type 3 font; other fonts raise.
void lookAtFont(PDFont font, Walk& walk) {
    // Pairs the shared Walk with a count of this font's glyphs, as the enumeration passes only one
    // pointer.
    struct Glyphs {
        Walk& walk;
        int32_t left = kMaxCharProcs;
    } glyphs{walk};
    caught([&] {
        PDFontEnumCharProcs(
            font,
            [](const char*, PDCharProc proc, void* data) -> KSBool {
                Glyphs& glyphs = *static_cast<Glyphs*>(data);
                tryEach([&] { PDCharProcGetOvoObj(proc); }, [&] { PDCharProcEnum(proc, &kElements, &glyphs.walk); });
                // Stops after 64 glyphs, or when the elements are used up. It tests elementsLeft
                // without spending, because the elements inside the glyph have already been
                // charged.
                return --glyphs.left > 0 && glyphs.walk.elementsLeft > 0;
            },
            &glyphs);
    });
}

void lookInside(PDPage page) {
    // One Walk serves all three enumerations. If the contents use it up, the other two stop after
    // the first item they report.
    Walk walk;
    tryEach([&] { PDPageEnumContents(page, &kElements, &walk); },
            [&] { PDPageEnumResources(page, &kResources, &walk); }, [&] { PDPageEnumFonts(page, hearFont, &walk); });
}

// Puts one word through the calls that take a word, with roomy and with tight buffers. Failures
// are caught in small groups, so a word that lacks one property still has the others read.
void readWord(PDWordFinder finder, PDWord word) {
    char text[256];
    PDCharType types[256];
    int16_t starts[16];
    FixedRect box;
    FixedQuad quad;
    PDColorValue color;
    int32_t length;
    tryEach([&] { PDWordGetLength(word); }, [&] { PDWordGetString(word, text, sizeof text); },
            [&] { PDWordGetString(word, text, 2); }, [&] { PDWordGetCharacterTypes(word, types, 256); },
            [&] { PDWordIsLastWordOnLine(word); }, [&] { PDWordIsRotated(word); }, [&] { PDWordGetCharOffset(word); },
            [&] { PDWordGetCharDelta(word); }, [&] { PDWordFilterWord(word, text, sizeof text, &length); });
    // The filters that a search puts its pattern through, on the word's own text.
    char filtered[2 * sizeof text];
    caught([&] {
        // The last byte is kept back for the terminator, so the splitting and filtering below get
        // a C string even if the word fills the buffer.
        PDWordGetString(word, text, sizeof text - 1);
        text[sizeof text - 1] = '\0';
        PDWordSplitString(nullptr, filtered, text, sizeof filtered);
        PDWordFilterString(nullptr, filtered, text);
    });
    // One index past the last as well, which the word does not have.
    int32_t boxes = 0, quads = 0;
    // A count that cannot be read stays 0, and index 0 is still tried.
    tryEach([&] { boxes = PDWordGetNumBBox(word); }, [&] { quads = PDWordGetNumQuads(word); });
    // With 3 boxes the indices are 0 to 3, the last being absent. The cap means that a word with
    // more than 8 boxes is asked only for 0 to 8, which it has.
    for (int32_t index = 0; index <= std::min(boxes, 8); ++index) {
        tryEach([&] { PDWordGetNthBBox(word, index, &box); }, [&] { PDWordNormalizeNthBBox(word, index, &box); });
    }
    for (int32_t index = 0; index <= std::min(quads, 8); ++index) caught([&] { PDWordGetNthQuad(word, index, &quad); });
    caught([&] { PDWordGetStyleTransition(word, starts, 16); });
    // Index 0 stands for the styles of the whole word; 1 and 255 ask for single characters, the
    // latter beyond the end of ordinary words.
    for (int32_t index : {0, 1, 255}) {
        caught([&] {
            const PDStyle style =
                index == 0 ? PDWordGetStyles(finder, word) : PDWordGetNthCharStyle(finder, word, index);
            if (!style) return;
            tryEach([&] { PDStyleGetFont(style); }, [&] { PDStyleGetFontSize(style); },
                    [&] { PDStyleGetColor(style, &color); });
        });
    }
    // One block for all of these, so that a word without a first box skips the search at a point
    // that would otherwise be unset.
    caught([&] {
        FixedRect first;
        PDWordGetNthBBox(word, 0, &first);
        PDWordFinderFindPoint(finder, first.left, first.top, nullptr);
        PDWordFinderGetWordIndex(finder, word);
        PDWordFinderGetNextWord(finder, word);
        PDWordFinderGetSortedWord(finder, word);
        PDWordFinderGetOffset(finder, PDWordGetCharOffset(word));
    });
}

// Acquires the word lists of one page, reads the words in the order of the third list, and
// releases the lists. A failure to acquire them passes to the caller.
void readWords(PDDoc doc, int32_t pageNumber) {
    const PDWordFinder finder = PDDocGetWordFinder(doc, kPDWordFinderLatestVersion);
    PDWord first = nullptr, *sorted = nullptr, *reading = nullptr;
    int32_t count = 0;
    PDWordFinderAcquireWordList(finder, pageNumber, &first, &sorted, &reading, &count);
    // The list may be null, hence the test before indexing.
    for (int32_t index = 0; reading && index < count; ++index) readWord(finder, reading[index]);
    // Indices start at 0, so count is one past the last word. It is caught here so that the
    // release still follows.
    caught([&] { PDWordFinderGetNthWord(finder, count); });
    PDWordFinderReleaseWordList(finder);
}

// The copy asks for each font's name, and for its style; the style is the host's guess, and any answer will do here.
int32_t describeFont(PDFont font, uint32_t* style, char* name, int32_t room) {
    // Answers two questions: a null style means that the name is wanted, otherwise the style is
    // filled in and the name left alone.
    if (!style) return PDFontGetBaseName(font, name, room);
    char fullName[128];
    *style = PDFontGetName(font, fullName, sizeof fullName) > 0 ? kPDRTFBold : 0;
    return 0;
}

// The copy that the viewer's command makes of a selection.
void copyAsRtf(PDTextSelect selection) {
    PDCopyRTFInfo rtf{};
    // If the beginning fails there is nothing to end, so this returns at once.
    if (caught([&] { PDTextSelectCopyRTFBegin(&rtf, selection); }) != 0) return;
    rtf.characterSet = "ansi";
    rtf.fontProc = describeFont;
    caught([&] {
        for (PDTextSelect record = selection; record; record = PDTextSelectGetNext(record)) {
            PDTextSelectEnumText(record, PDTextSelectCopyRTFCollect, &rtf);
        }
        PDTextSelectCopyRTFCopy(&rtf);
    });
    // Outside the block above, so that what was begun is ended even if collecting or copying
    // raises.
    caught([&] { PDTextSelectCopyRTFEnd(&rtf); });
}

// Everything that can be asked of a selection, and the highlights that it comes to.
void useSelection(PDPage page, PDTextSelect selection) {
    PDHiliteEntry highlights[kHighlights];
    PDTextSelectRange range;
    FixedRect box;
    int32_t count = 0;
    tryEach([&] { PDTextSelectGetBoundingRect(selection, &box); }, [&] { PDTextSelectGetRange(selection, 0, &range); },
            [&] {
                PDTextSelectEnumQuads(
                    selection, [](void*, int32_t, const FixedQuad*) -> KSBool { return true; }, nullptr);
            },
            [&] {
                PDTextSelectEnumText(
                    selection,
                    [](void*, PDFont, Fixed, const PDColorValue*, const char*, int32_t) -> KSBool { return true; },
                    nullptr);
            },
            [&] { PDTextSelectHitListDestroy(PDTextSelectHitListCreate(selection, &count)); },
            [&] { count = std::min(PDTextSelectGetHiliteList(selection, highlights, kHighlights), kHighlights); });
    copyAsRtf(selection);
    // Goes the other way, from highlights back to a selection, reading the same list once for each
    // of the two kinds.
    caught([&] { PDTextSelectDestroy(PDTextSelectCreatePageHilite(page, highlights, count)); });
    caught([&] { PDTextSelectDestroy(PDTextSelectCreateWordHilite(page, highlights, count)); });
}

// Makes one selection of the whole page and one of the crop box, uses both, joins them and uses
// the result.
void selectText(PDDoc doc, PDPage page, int32_t pageNumber) {
    PDTextSelectRange everything{0, INT32_MAX, 0, 0};
    // Null until made, so that after a failure the steps below have a defined value to pass on.
    PDTextSelect all = nullptr, inBox = nullptr;
    FixedRect box;
    tryEach([&] { PDPageHasTextAnnot(page); },
            [&] { RecLstDispose(PDTextSelectRangeConvertSorted(page, &everything, 1)); },
            [&] { all = PDTextSelectCreateRanges(page, &everything, 1); },
            [&] {
                // Fills the box first; if that raises, no selection is made from it.
                PDPageGetCropBox(page, &box);
                inBox = PDDocCreateTextSelect(doc, pageNumber, &box);
            });
    useSelection(page, all);
    useSelection(page, inBox);
    // The second joins the first, unless that fails.
    if (all && caught([&] { PDTextSelectExtend(all, inBox); }) == 0) inBox = nullptr;
    caught([&] { useSelection(page, all); });
    PDTextSelectDestroy(inBox);
    PDTextSelectDestroy(all);
}

// Runs 3 patterns with 4 sets of flags, 12 searches of at most 16 matches, and then one search
// that gathers all matches together.
void findWords(PDDoc doc, int32_t pageNumber) {
    constexpr const char* kPatterns[] = {"the", "a b", "Fi"};
    constexpr uint32_t kFlags[] = {0, kPDFindWholeWords, kPDFindMatchCase, kPDFindWholeWords | kPDFindMatchCase};
    PDFind find = nullptr;
    if (caught([&] { find = PDFindCreate(doc); }) != 0) return;
    for (const char* pattern : kPatterns) {
        for (const uint32_t flags : kFlags) {
            caught([&] {
                // Puts the shared finder back on this page, since the search before has moved it
                // on. Within the loop it is left alone, so that repeated calls go on from match to
                // match.
                PDFindSetPage(find, pageNumber);
                for (int32_t match = 0; match < kMaxMatches; ++match) {
                    const PDTextSelect hit = PDFindText(find, pattern, flags, nullptr, nullptr, nullptr, nullptr);
                    if (!hit) break;
                    FixedRect box;
                    caught([&] { PDTextSelectGetBoundingRect(hit, &box); });
                    // Every hit is owned here and destroyed before the next search; the bounding
                    // box is caught separately so that a failure cannot skip this.
                    PDTextSelectDestroy(hit);
                }
            });
        }
    }
    caught([&] {
        PDFindSetPage(find, pageNumber);
        PDTextSelectDestroy(PDFindText(find, "e", kPDFindAllMatches, nullptr, nullptr, nullptr, nullptr));
    });
    // Reached even when searches raise, as they are all caught above.
    PDFindDestroy(find);
}

// Has the cache make a bitmap of the first page, as if it were slow to draw, then shows it where a window would.
void showThroughCache(PDDoc doc) {
    constexpr int32_t kSlowTicks = 12, kCacheBytes = 4 << 20;
    const HWND window = VernWindowCreate(64, 64);
    const GFPort port = GFNewWindowPort(window, nullptr);
    // Only its address is used, to tell the cache which device it is drawing for; the value is not
    // read here.
    static int device;
    caught([&] {
        const FixedMatrix scale{kCacheScale, 0, 0, kCacheScale, 0, 0};
        FixedMatrix flipped;
        PDPageGetFlippedMatrix(document::holdPage(doc, 0).get(), &flipped);
        GFConcat(port, &scale);
        GFConcat(port, &flipped);
        PDPageCacheInit(kCacheBytes, 2 * kFixedOne, kSlowTicks, true);
        PDPageCacheSetDevice(&device);
        // Must come before PDPageCacheDoSomething, which gets no page of its own and works from
        // what was noted. The time given equals the limit passed to PDPageCacheInit, so that the
        // page counts as slow.
        PDPageCacheNoteRenderedPage(doc, 0, kCacheScale, doc, 1, kCacheScale, kSlowTicks);
        PDPageCacheDoSomething(nullptr, nullptr);
        PDPageCacheIsPageCached(doc, 0, kCacheScale);
        PDPageCacheDrawPage(port, doc, 0, kCacheScale);
        PDPageCacheFlushDoc(doc);
    });
    // Separate from the block above, so that the cache is cleaned up after a failure too, and a
    // failure here does not keep the port and window from being released.
    caught([] { PDPageCacheCleanup(); });
    GFDisposePort(port);
    VernWindowDestroy(window);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Declared first, so that it outlives the document and pages used below.
    test::RunningLibrary library;
    caught([&] {
        const PDDoc doc = library.open(std::string(asText({data, size})));
        const int32_t count = std::min(PDDocGetNumPages(doc), kMaxPages);
        for (int32_t index = 0; index < count; ++index) {
            // A page that cannot be held costs only itself; the next is still tried. The page
            // stays held until all four steps are done.
            caught([&] {
                const auto page = document::holdPage(doc, index);
                tryEach([&] { lookInside(page.get()); }, [&] { readWords(doc, index); },
                        [&] { selectText(doc, page.get(), index); }, [&] { findWords(doc, index); });
            });
        }
        // The cache is shown page 0, which a document without pages lacks.
        if (count > 0) showThroughCache(doc);
    });
    return 0;
}
