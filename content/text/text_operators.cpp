/*
 * Runs the text operators of a page. State operators store their operands in the machine's
 * TextState, line operators set its matrix and position together, and showing operators all end in
 * show(). That measures the element into its record if the run asks for it, counts its characters,
 * drops it if it lies outside the update, and then announces and draws it. Later steps read the
 * bounds and the start from that record, so measuring has to come before them. A pending clip is
 * applied at ET or before a change of render mode.
 */
#include "content/text/text_operators.h"

#include <algorithm>

#include <vern/fonts/embedded.h>

#include "content/machine.h"
#include "content/text/drawing.h"
#include "content/text/greeking.h"
#include "content/text/layout.h"
#include "document/document.h"
#include "fonts/built_in_encoding.h"
#include "fonts/encodings.h"
#include "fonts/font.h"

namespace vern::content {
namespace {

// A longer array is drawn string by string.
constexpr size_t kMaxCodesDrawnAtOnce = 8000;

// ---- Text objects and lines

void expectTextObject(Machine& machine, Op op) {
    // Depth also counts the levels that a Type 3 glyph procedure is given, so text shown there
    // without a BT of its own is not reported.
    if (machine.text().depth == 0) [[unlikely]]
        machine.report(ContentError::OutsideTextObject, nameOf(op).data());
}

// Showing text moves the position and leaves the matrix alone, so both are set here: a position
// left from the old line would put the next string there.
void startLine(TextState& text, const FixedMatrix& matrix) {
    text.matrix = matrix;
    text.position = {matrix.h, matrix.v};
}

// The step starts from the line's origin, not from the end of the last string. After BT, a string
// 50 wide and then 0 -12 Td, the next string begins at (0, -12), not at (50, -12).
void moveLine(Machine& machine, Op op, FixedPoint by) {
    expectTextObject(machine, op);
    startLine(machine.text(), translated(machine.text().matrix, by));
}

// The leading is stored negated and so is added as it stands: 14 TL stores -14, and T* steps by
// (0, -14).
void nextLine(Machine& machine) { moveLine(machine, Op::NextLine, {0, machine.text().leading}); }

void applyPendingClip(Machine& machine) {
    if (machine.text().clipPending && machine.draws()) PDTextClipApply(machine);
}

void PDOpBT(Machine& machine) {
    TextState& text = machine.text();
    require(!text.clipPending, ContentError::TextClipPending);
    if (machine.draws()) machine.textWorkspace->clip.clear();
    text.depth = saturate<uint16_t>(text.depth + 1);
    startLine(text, kIdentityMatrix);
}

void PDOpET(Machine& machine) {
    expectTextObject(machine, Op::EndText);
    applyPendingClip(machine);
    TextState& text = machine.text();
    startLine(text, text.matrix);
    // An ET without its BT leaves the depth at 0, since the subtraction saturates and does not
    // wrap to 65535.
    text.depth = saturate<uint16_t>(text.depth - 1);
}

// ---- Showing

void PDTextElemBBox(Machine& machine, Element element) {
    const FixedRect box = PDTextElemGeometry(machine, element);
    if (!machine.does(kRunBounds | kRunDrawnArea)) return;
    const Rect16 bounds = enclosingRect16(saturatedBox(machine.state().ctm, box));
    if (machine.does(kRunBounds)) element.text().bounds = bounds;
    if (machine.does(kRunDrawnArea)) machine.addToDrawnArea(bounds);
}

// Calls `visit(const PDTextRunInfo&)` for each string of an array that is not empty.
template <class Visit>
void forEachPiece(Machine& machine, Element array, Visit&& visit) {
    const TextState& text = machine.text();
    // Without a start the matrix has its origin at zero, so offsets are relative to the array's
    // start, which a drawing caller has to add.
    const FixedMatrix matrix = PDTextGetRenderMatrix(text);
    const Advances advances(text);
    PDTextRunInfo piece{text.font, true, &array.text(), {}, 0, 0, {}, 0};
    Fixed pen = 0;
    for (const ArrayItem item : array.items()) {
        if (item.isNumber()) {
            // The first string lies at offset zero, so numbers ahead of it are skipped. In [-200
            // (A) -100 (B)], with A 0.6 em wide, B starts at 0.6 + 0.1 = 0.7 em.
            if (piece.characterOffset > 0) pen = saturatingAdd(pen, adjustmentOf(item));
        } else if (item.length > 0) {
            piece.string = array.string(item);
            piece.drawnLength = uint16_t(item.length);
            piece.offset = alongBaseline(matrix, pen);
            piece.width = advances.of(piece.string);
            visit(piece);
            pen = saturatingAdd(pen, piece.width);
            piece.characterOffset += piece.drawnLength;
        }
    }
}

void announceText(Machine& machine, Element element) {
    if (element.op() == Op::ShowArray) {
        return forEachPiece(machine, element, [&](const PDTextRunInfo& piece) {
            if (!machine.stopped) machine.announce(piece);
        });
    }
    const PDTextRec& record = element.text();
    machine.announce({machine.text().font, false, &record, element.string(), record.drawnLength, 0, {}, record.width});
}

// Notes the codes that a Type 3 font shows, so that a printer is sent only their glyphs.
void noteType3Codes(Machine& machine, Element element) {
    auto& shown = machine.resources.type3Codes[machine.text().font];
    element.forEachString([&](Bytes codes) {
        for (const uint8_t code : codes) shown.set(code);
    });
}

// Whether the font's own program, drawn with its codes as they stand, has a glyph at each of these codes: those are
// drawn right, and only the words are lost. A program that cannot be read is the drawing's to report.
bool drawsOwnGlyphsAt(PDFontRec& font, uint16_t shown) {
    std::optional<std::bitset<256>> own;
    const Error failure{caught([&] { own = fonts::PDFontReadOwnGlyphCodes(font); })};
    // A transient failure goes up to the caller, so nothing is logged on the strength of it; any
    // other failure leaves `own` empty and answers false.
    if (document::isTransient(failure)) raise(failure.code);
    if (!own || !PDFontIsEmbedded(&font)) return false;
    return std::ranges::all_of(fonts::kWinAnsiFillers,
                               [&](uint8_t code) { return !(fonts::fillerBit(code) & shown) || (*own)[code]; });
}

// Once for each font, where it first shows one of them: the engine draws WinAnsiEncoding's bullets as they are given,
// unless the font's own program has glyphs there.
void noteWinAnsiFillers(PDFontRec& font, Element element) {
    const uint16_t fillers = font.winAnsiFillers();
    if (fillers == 0 || font.has(fonts::FontFlag::LoggedFillers)) return;
    uint16_t shown = 0;
    element.forEachString([&](Bytes codes) {
        for (const uint8_t code : codes) {
            if (code >= fonts::kWinAnsiFillers[0]) shown |= uint16_t(fonts::fillerBit(code) & fillers);
        }
    });
    if (shown == 0) return;
    const DocError error = drawsOwnGlyphsAt(font, shown) ? DocError::WinAnsiBulletsCopied : DocError::WinAnsiBullets;
    // When the log is full, a later page tells of it.
    font.set(fonts::FontFlag::LoggedFillers, font.doc->errors.addToList(codeOf(error), font.nameText()));
}

// `first` counts the characters of the page before the string. The line ends that trail it matter only to a
// highlight.
void drawString(Machine& machine, FixedPoint start, Bytes string, size_t drawnLength, int32_t first) {
    // Of 12 codes with a drawn length of 10, the last two go along only if a highlight touches
    // these 12 characters.
    if (!hasHighlight(machine, first, string.size())) string = string.first(drawnLength);
    PDTextDraw(machine, PreparedRun(machine, PDTextGetRenderMatrix(machine.text(), start), string), first);
}

void drawArray(Machine& machine, Element array, size_t count, int32_t first) {
    const TextState& text = machine.text();
    const FixedPoint start = array.text().start;
    // An array of 8000 codes is still one run and one of 8001 is split, as is an array of any
    // length in a font with NoXShow. Text that clips stays whole regardless.
    if (text.clips() || (count <= kMaxCodesDrawnAtOnce && !text.font->has(fonts::FontFlag::NoXShow)))
        return PDTextDraw(machine, PreparedRun(machine, PDTextGetRenderMatrix(text, start), array, count), first);

    forEachPiece(machine, array, [&](const PDTextRunInfo& piece) {
        drawString(machine, start + piece.offset, piece.string, piece.drawnLength,
                   saturatingAdd(first, piece.characterOffset));
    });
}

void drawElement(Machine& machine, Element element, size_t count, int32_t first) {
    const TextState& text = machine.text();
    const PDTextRec& record = element.text();
    const bool isArray = element.op() == Op::ShowArray;
    if (text.renderMode == TextState::kInvisible || (isArray ? count : record.drawnLength) == 0) return;

    // Collecting Type 3 codes needs the glyph procedures run wherever the text lies, so neither
    // the clip nor greeking may end it here.
    if (!machine.does(kRunType3Codes)) {
        if (!text.clips() && machine.isClippedAway(record.bounds)) return;
        // Only text that may show gets the background painted, and that before greeking or glyphs,
        // which it would otherwise cover.
        machine.paintBackground();
        if (PDTextDrawGreeked(machine, element)) return;
    }
    if (isArray) return drawArray(machine, element, count, first);
    drawString(machine, record.start, element.string(), record.drawnLength, first);
}

void show(Machine& machine, Element element) {
    const bool isArray = element.op() == Op::ShowArray;
    expectTextObject(machine, isArray ? Op::ShowArray : Op::Show);
    const TextState& text = machine.text();
    require(text.font != nullptr, ContentError::NoFont);
    // Comes before measuring, which turns codes left to layout into spaces for good and could hide
    // them from this check.
    noteWinAnsiFillers(*text.font, element);

    // Even what is left out moves the text position, and counts for the highlights after it.
    if (machine.does(kRunBounds | kRunTextPositions)) PDTextElemBBox(machine, element);
    const size_t count = isArray ? PDTextArrayCharCount(element) : element.text().length;
    const int32_t first = machine.characterCount();
    // A string's trailing line ends count too. After 100 characters a string of 5 has `first` =
    // 100 and the next one 105, whether or not this one is drawn.
    machine.characterCount() = saturate<int32_t>(first + int64_t(count));
    if (!text.clips() && machine.isOutsideUpdate(element.text().bounds)) return;

    machine.announce(element);
    // Its glyph procedures are run too, since they may show other such fonts.
    const bool collectsCodes = machine.does(kRunType3Codes) && text.font->isType3();
    if (collectsCodes) noteType3Codes(machine, element);
    if (machine.does(kRunTextCallback)) announceText(machine, element);
    if (machine.draws() || collectsCodes) drawElement(machine, element, count, first);
}

void showOnNextLine(Machine& machine, Element element) {
    expectTextObject(machine, element.op());
    // The operands are word spacing, then character spacing. They are set before show() measures
    // with them, and stay in force afterwards.
    if (element.op() == Op::NextLineShowSpaced) {
        machine.text().wordSpacing = element.number(0);
        machine.text().charSpacing = element.number(1);
    }
    nextLine(machine);
    show(machine, element);
}

}  // namespace

void runTextOperator(Machine& machine, Element element) {
    TextState& text = machine.text();
    switch (const Op op = element.op()) {
    case Op::BeginText: return PDOpBT(machine);
    case Op::EndText: return PDOpET(machine);

    case Op::CharSpacing: text.charSpacing = element.number(); return;
    case Op::WordSpacing: text.wordSpacing = element.number(); return;
    case Op::HorizontalScale: text.horizontalScale = element.number() / 100; return;
    case Op::Leading: text.leading = saturatingSub(0, element.number()); return;
    case Op::Rise: text.rise = element.number(); return;
    case Op::Font:
        text.size = element.number();
        text.font = PDContentFindFont(machine, element.name());
        return;
    case Op::RenderMode:
        // The clip collected so far is applied under the old mode, before the new one takes
        // effect.
        applyPendingClip(machine);
        text.renderMode = uint16_t(element.integer());
        return;

    case Op::MoveText: return moveLine(machine, op, element.point());
    case Op::MoveTextSetLeading:
        moveLine(machine, op, element.point());
        text.leading = element.number(1);
        return;
    case Op::NextLine: return nextLine(machine);
    case Op::TextMatrix: expectTextObject(machine, op); return startLine(text, element.matrix());

    case Op::Show:
    case Op::ShowArray: return show(machine, element);
    case Op::NextLineShow:
    case Op::NextLineShowSpaced: return showOnNextLine(machine, element);

    // After d1 a glyph describes only a shape, so its colour is fixed from here on; the element is
    // then announced like the rest.
    case Op::GlyphWidthAndBox: machine.state().colorFixed = true; [[fallthrough]];
    default: return machine.announce(element);
    }
}

}  // namespace vern::content
