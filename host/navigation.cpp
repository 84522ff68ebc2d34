/*
 * Prints a document's bookmarks and annotations to the standard output, one entry after another.
 * The outline is walked with a stack of its own, the annotations page by page through the
 * document. Both take their texts through the same copying helper and append where an action
 * leads. An action that raises costs its entry only that target, while other errors pass to the
 * caller.
 */
#include "host/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "host/terminal.h"

namespace vern::host {
namespace {

// For the functions that copy a string into a buffer.
template <class Size>
std::string textFrom(int32_t (*copy)(OvoObj, char*, Size), OvoObj handle) {
    // The first call, without a buffer, yields the length; the second fills the string. The size
    // passed counts the terminator, which falls on the null that std::string keeps after its last
    // character.
    std::string text(copy(handle, nullptr, 0), '\0');
    copy(handle, text.data(), Size(text.size() + 1));
    return fromDocumentText(text);
}

std::string nameOf(KSAtom atom) { return atom == KSAtomNull ? "Unknown" : fromHostText(KSAtomGetString(atom)); }

// " -> page 3" or " -> Launch notes.txt". Empty for an action that leads nowhere, or is damaged.
std::string targetOf(PDAction action, PDDoc doc) try {
    if (!PDActionIsValid(action)) return "";
    const KSAtom subtype = PDActionGetSubtype(action);
    if (subtype != KSAtomFromString("GoTo")) {
        const std::string file = textFrom(PDFileSpecGetDIPath, PDActionGetFileSpec(action));
        return " -> " + nameOf(subtype) + (file.empty() ? "" : " " + file);
    }
    const PDViewDest dest = PDViewDestResolve(PDActionGetDest(action), doc);
    // Pages count from 0 here, so -1 can stand for an invalid destination, and page 2 is shown as
    // "page 3".
    const int32_t page = PDViewDestIsValid(dest) ? PDViewDestGetPageNumber(dest, doc) : -1;
    return page < 0 ? "" : " -> page " + std::to_string(page + 1);
} catch (const KSException&) {
    return "";
}

// "Text [72 700 92 720] Ann: Please check this"
std::string describe(PDAnnot annot, PDDoc doc) {
    FixedRect rect;
    PDAnnotGetRect(annot, &rect);
    const auto points = [](Fixed side) { return std::to_string(std::lround(FixedToDouble(side))); };
    std::string text = nameOf(PDAnnotGetSubtype(annot)) + " [" + points(rect.left) + ' ' + points(rect.bottom) + ' ' +
                       points(rect.right) + ' ' + points(rect.top) + ']';

    const std::string title = textFrom(PDAnnotGetTitle, annot), contents = textFrom(PDTextAnnotGetContents, annot);
    // The colon appears only if contents follow: a title alone gives " Ann", contents alone come
    // without one.
    if (!title.empty()) text += ' ' + title + (contents.empty() ? "" : ":");
    if (!contents.empty()) text += ' ' + contents;
    // The action is asked for whatever the annotation's subtype; one that is not valid adds
    // nothing to the text.
    return text + targetOf(PDLinkAnnotGetAction(annot), doc);
}

}  // namespace

void listOutline(Document& document) {
    // Deeper items line up with this level, so that a long chain of them cannot flood the output with spaces.
    constexpr int kDeepest = 32;
    // A bookmark still to be printed and its level, where 1 is the top.
    struct Pending {
        PDBookmark item;
        int depth;
    };

    std::puts("Outline:");
    // Because the stack is on the heap, the depth of the outline does not use up the call stack.
    // The first item may be null, for a document without bookmarks; the loop then drops it.
    std::vector<Pending> pending{{PDBookmarkGetFirstChild(PDDocGetBookmarkRoot(document.handle())), 1}};
    std::unordered_set<uint32_t> seen;
    bool repeats = false;
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        // Unlike PDBookmarkIsValid, this raises for an item that cannot be read.
        if (OvoObjGetType(item) == OvoNull) continue;
        // The lowest bit keeps direct and indirect objects with equal numbers apart: 7 gives 14 or
        // 15. An item is entered before its neighbours are pushed, so a cycle comes back to a
        // known item and ends there.
        if (!seen.insert(OvoObjGetID(item) * 2U + OvoObjIsIndirect(item)).second) {
            repeats = true;
            continue;
        }
        // The width pads an empty string: level 3 is indented by 6 spaces, level 40 by 64.
        std::printf("%*s%s%s\n", 2 * std::min(depth, kDeepest), "", textFrom(PDBookmarkGetTitle, item).c_str(),
                    targetOf(PDBookmarkGetAction(item), document.handle()).c_str());
        // The sibling goes in first so that the child comes out first: A with child A1 and sibling
        // B prints as A, A1, B.
        pending.push_back({PDBookmarkGetNext(item), depth});
        pending.push_back({PDBookmarkGetFirstChild(item), depth + 1});
    }
    if (repeats) document.warn("the outline leads back into itself; each bookmark is listed once");
}

void listAnnotations(Document& document) {
    std::puts("Annotations:");
    document.forEachPage({}, [&](PDPage page, int number) {
        for (int32_t index = 0, count = PDPageGetNumAnnots(page); index < count; ++index) {
            const PDAnnot annot = PDPageGetAnnot(page, index);
            if (PDAnnotIsValid(annot))
                std::printf("  page %d: %s\n", number, describe(annot, document.handle()).c_str());
        }
    });
}

}  // namespace vern::host
