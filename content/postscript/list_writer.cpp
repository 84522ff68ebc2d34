/*
 * Walks a display list and writes its elements as operands followed by an operator. PSEmitElement
 * sends paths to writePath, XObjects and inline images to writeXObject, and the rest to writeCall.
 * Pages and procedures share this code: a page list may drop a clip to its own media box, while a
 * procedure for level 1 carries a Splitter. Room is made before an operator's first operand, so
 * that a cut falls between operators.
 */
#include "content/postscript/list_writer.h"

#include "content/images/image.h"
#include "content/operators/paths.h"
#include "content/postscript/data.h"
#include "content/postscript/image.h"
#include "objects/access.h"

namespace vern::content {
namespace {

using namespace objects;

// Keeps count of the tokens in a procedure. Every piece stays on the stack too, so each may be a token shorter.
class Splitter {
public:
    explicit Splitter(PageError tooLong) : tooLong_(tooLong) {}

    void count(size_t tokens) { left_ -= int32_t(tokens); }

    // Must come before the operator is written, since the cut ends one procedure and opens the
    // next. With 2 tokens left, a dash counts 3 and brings left_ to -1: the piece is closed, the
    // next gets 399 and the one after it 398. Exactly 0 left still fits. Raises tooLong once the
    // budget is used up.
    void splitIfFull(KSStm stm) {
        if (left_ >= 0) return;
        require(budget_ >= 1, tooLong_);
        left_ = --budget_;
        PSWriteBytes(stm, "} exec {\r");
    }

private:
    static constexpr int32_t kFirstBudget = 400;

    PageError tooLong_;
    int32_t budget_ = kFirstBudget;
    int32_t left_ = kFirstBudget;
};

// An array counts as one operand, and so does a colour.
constexpr size_t operandsOf(Op op) {
    switch (op) {
    case Op::Save:
    case Op::Restore:
    case Op::BeginText:
    case Op::EndText:
    case Op::NextLine:
    case Op::ClosePath: return 0;
    case Op::Font:
    case Op::Dash: return 2;
    case Op::NextLineShowSpaced: return 3;
    default: return numbersOf(op) != 0 ? numbersOf(op) : 1;
    }
}

// Fill wins over even-odd fill when both bits are set. Closing matters only with a stroke, since
// filling closes subpaths by itself: fill and close give f without a stroke and b with one. With
// neither fill nor stroke the path still has to be ended, by n, as after a mere clip.
std::string_view paintingOperator(const PDPathRec& path) {
    const bool closes = path.paint & kPaintClose;
    if (path.paint & kPaintFill) return !path.strokes() ? "f " : closes ? "b " : "B ";
    if (path.paint & kPaintEOFill) return !path.strokes() ? "f* " : closes ? "b* " : "B* ";
    return !path.strokes() ? "n " : closes ? "s " : "S ";
}

class ListWriter {
public:
    ListWriter(const PSOutput& out, Rect16 mediaBox) : out_(out), mediaBox_(mediaBox) {}
    // A procedure has no media box to compare with, so isPaperEdge is false throughout and no clip
    // is dropped.
    ListWriter(const PSOutput& out, PageError tooLong) : out_(out), inProcedure_(true) {
        if (out.isLevel1()) splitter_.emplace(tooLong);
    }

    void write(const DisplayList& list) {
        list.forEach([&](Element element) { PSEmitElement(element); });
    }

private:
    void PSEmitElement(Element element) {
        const Op op = element.op();
        if (op == Op::Path) {
            writePath(element);
        } else {
            makeRoomFor(op);
            op == Op::XObject || op == Op::InlineImage ? writeXObject(element.xobject()) : writeCall(element);
        }
        PSWriteCR(stm_);
        // Restore does not bring the box back: after the first Concat, clips are written even
        // where they match the page again.
        if (op == Op::Concat) mediaBox_.reset();
    }

    void makeRoomFor(Op op) {
        count(1 + operandsOf(op));
        if (splitter_) splitter_->splitIfFull(stm_);
    }

    void count(size_t tokens) {
        if (splitter_) splitter_->count(tokens);
    }

    void writeCall(Element element) {
        PSEmitOperands(element);
        PSWriteBytes(stm_, nameOf(element.op()));
    }

    void PSEmitOperands(Element element) {
        switch (element.op()) {
        case Op::LineJoin:
        case Op::LineCap:
        case Op::RenderMode: return PSWriteIntSp(stm_, element.integer());
        case Op::Font:
        case Op::FillSpace:
        case Op::StrokeSpace:
        case Op::ExtGState:
        case Op::Intent: writeName(element.name()); return writeNumbers(element.numbers());
        case Op::Show:
        case Op::NextLineShow:
        case Op::NextLineShowSpaced: writeNumbers(element.numbers()); return writeString(element.string());
        case Op::ShowArray: return writeItems(element);
        case Op::Dash: return writeDash(element.numbers());
        case Op::PostScript: return writeString(element.postScript());
        default: return writeNumbers(element.numbers());
        }
    }

    void writeName(KSAtom name) const {
        PSWriteName(stm_, atomText(name));
        PSWriteSpace(stm_);
    }
    void writeString(Bytes bytes) const { PSWriteString(stm_, bytes, out_.binaryOK); }
    void writeNumbers(std::span<const Fixed> numbers) const {
        for (const Fixed number : numbers) PSWriteFixedSp(stm_, number);
    }

    void writeItems(Element element) {
        PSWriteChar(stm_, '[');
        for (const ArrayItem item : element.items())
            item.isNumber() ? PSWriteFixedSp(stm_, item.value) : writeString(element.string(item));
        PSWriteChar(stm_, ']');
        // Added once the array is complete, so an array is never cut in the middle; an overrun is
        // found at the next call of makeRoomFor.
        count(element.items().size() + 1);
    }

    // The last number is the phase, so the span must hold at least that one.
    void writeDash(std::span<const Fixed> lengthsAndPhase) {
        PSWriteChar(stm_, '[');
        writeNumbers(lengthsAndPhase.first(lengthsAndPhase.size() - 1));
        PSWriteChar(stm_, ']');
        PSWriteFixedSp(stm_, lengthsAndPhase.back());
        // The array [3 2], the phase 0 and the operator make six tokens: makeRoomFor counted
        // three, and the size of the span adds the other three.
        count(lengthsAndPhase.size());
    }

    void writePath(Element element) {
        element.walkPath([&](Op verb, std::span<const FixedPoint> points) {
            // Every segment makes room for itself, so a long path can be cut between segments. The
            // current path carries over from one piece to the next.
            makeRoomFor(verb);
            for (const FixedPoint point : points) writeNumbers(std::array{point.h, point.v});
            PSWriteBytes(stm_, nameOf(verb));
            PSWriteCR(stm_);
            return true;
        });
        const PDPathRec& path = element.path();
        // The clip must stand between the path and its painting operator, because the latter ends
        // the path.
        if (path.clips() && !isPaperEdge(element)) PSWriteBytes(stm_, path.paint & kPaintClip ? "W " : "W* ");
        PSWriteBytes(stm_, paintingOperator(path));
        count(path.clips() ? 2 : 1);
    }

    bool isPaperEdge(Element path) const {
        const auto rect = mediaBox_ ? PDPathRecIsRect(path) : std::nullopt;
        return rect && Rect16NearlyEqual(*rect, *mediaBox_);
    }

    void writeXObject(const PDXObjectRec& xobject) const {
        if (xobject.image) {
            PSEmitImage(out_, *xobject.image, inProcedure_);
        } else if (xobject.subtype == "Form"_atom) {
            writeName(xobject.name);
            PSWriteBytes(stm_, "EF\r");
        } else if (xobject.subtype == "PS"_atom) {
            PSCopyStream(stm_, programOf(xobject.stream));
        }
    }

    // A PostScript XObject may have a version for level 1, or pose as a form and keep its program aside.
    OvoObj programOf(OvoObj stream) const {
        if (const auto plain = out_.isLevel1() ? lookUp(stream, "Level1"_atom) : std::nullopt) return *plain;
        return OvoDictKnown(stream, "Subtype2"_atom) ? lookUp(stream, "PS"_atom).value_or(stream) : stream;
    }

    const PSOutput& out_;
    // Initialised from out_, which must therefore stay declared above it.
    const KSStm stm_ = out_.stm;
    const bool inProcedure_ = false;
    std::optional<Rect16> mediaBox_;  // for as long as user space is the page's
    std::optional<Splitter> splitter_;
};

}  // namespace

void PSEmitPageList(const PSOutput& out, const DisplayList& list, Rect16 mediaBox) {
    ListWriter(out, mediaBox).write(list);
}

void PSEmitProcedureList(const PSOutput& out, const DisplayList& list, PageError tooLong) {
    ListWriter(out, tooLong).write(list);
}

}  // namespace vern::content
