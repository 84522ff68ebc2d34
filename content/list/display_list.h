// A content stream once parsed: a sequence of elements that can be run any number of times.
#pragma once

#include <span>

#include "content/list/operator.h"
#include "support/bytes.h"
#include "support/geometry/geometry.h"
#include "support/memory/hash_map.h"

namespace vern::content {

struct PDImageRec;

// The bounds of an element are in the page's space, and cover the whole plane until a run has measured them.
inline constexpr Rect16 kWholePlane{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
inline constexpr Rect16 kNowhere{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};

enum PaintFlags : uint8_t {
    kPaintClip = 1,
    kPaintEOClip = 2,
    kPaintFill = 4,
    kPaintEOFill = 8,
    kPaintStroke = 16,
    kPaintClose = 64,
    kPaintNothing = 128,
};

struct PDPathRec {
    bool fills() const { return paint & (kPaintFill | kPaintEOFill); }
    bool strokes() const { return paint & kPaintStroke; }
    bool clips() const { return paint & (kPaintClip | kPaintEOClip); }

    Rect16 bounds = kWholePlane;
    uint32_t firstVerb = 0;
    uint32_t firstPoint = 0;
    uint16_t verbCount = 0;
    uint8_t paint = 0;  // PaintFlags
};

struct PDTextRec {
    static constexpr Fixed kUnmeasured = kFixedMax - 1;

    Rect16 bounds = kWholePlane;
    Fixed width = kUnmeasured;  // in ems
    FixedPoint start{};         // in user space
    uint32_t first = 0;         // of the bytes, or for TJ of the items
    uint32_t firstNumber = 0;   // the spacings of the " operator
    uint16_t length = 0;
    uint16_t drawnLength = 0;  // without the line ends that trail, once measured; 0 for TJ
};

// A number or a string of an array.
struct ArrayItem {
    static constexpr int32_t kNumber = -1;

    bool isNumber() const { return length == kNumber; }

    Fixed value;  // or where the string begins
    int32_t length;
};

// What a Do or a BI draws. A Do has only its name until the first run finds the rest.
struct PDXObjectRec {
    bool isResolved() const { return subtype != KSAtomNull; }

    Rect16 bounds = kWholePlane;
    KSAtom name = KSAtomNull;
    KSAtom subtype = KSAtomNull;
    OvoObj stream{};           // null for an inline image
    Shared<PDImageRec> image;  // if the subtype is Image
};

// A stretch of a display list that refers to nothing outside itself, and so can be given up once it has run.
struct Section {
    struct Instruction {
        Op op;
        uint8_t count;   // of numbers
        uint16_t word;   // a name, a small integer or a string's length
        uint32_t index;  // into the vector that the operator uses
    };

    size_t byteSize() const;
    void shrink();

    Vector<Instruction> instructions;
    Vector<Fixed> numbers;
    Vector<PDPathRec> paths;
    Vector<Op> verbs;
    Vector<FixedPoint> points;
    Vector<PDTextRec> texts;
    Vector<ArrayItem> items;
    Vector<uint8_t> bytes;
    Vector<PDXObjectRec> xobjects;
};

// One operator with its operands. It lasts as long as its section. The references and spans that it gives out last
// until its list is parsed further, which never happens while an element of that list runs.
class Element {
public:
    Element(Section& section, Section::Instruction instruction) : section_(&section), instruction_(instruction) {}

    Op op() const { return instruction_.op; }

    // The numeric operands in order. For d, the lengths and then the phase; for Tf, the size; for ", the two spacings.
    std::span<const Fixed> numbers() const {
        const uint32_t first = op() == Op::NextLineShowSpaced ? text().firstNumber : instruction_.index;
        return {instruction_.count ? section_->numbers.data() + first : nullptr, instruction_.count};
    }
    Fixed number(size_t index = 0) const { return numbers()[index]; }
    FixedPoint point() const { return {number(0), number(1)}; }
    FixedMatrix matrix() const { return {number(0), number(1), number(2), number(3), number(4), number(5)}; }

    // Tf, cs, CS, gs, ri; and scn and SCN, for which it is KSAtomNull without a usable pattern.
    KSAtom name() const { return instruction_.word; }
    // j, J, Tr
    int integer() const { return instruction_.word; }
    // PS
    Bytes postScript() const { return {section_->bytes.data() + instruction_.index, instruction_.word}; }

    // Tj, TJ, ' and "
    PDTextRec& text() const { return section_->texts[instruction_.index]; }
    // Tj, ' and "
    MutableBytes string() const { return {section_->bytes.data() + text().first, text().length}; }
    // TJ
    std::span<const ArrayItem> items() const { return {section_->items.data() + text().first, text().length}; }
    MutableBytes string(ArrayItem item) const { return {section_->bytes.data() + item.value, size_t(item.length)}; }
    // Any of the four: calls `visit(Bytes)` for each string.
    template <class Visit>
    void forEachString(Visit&& visit) const {
        if (op() != Op::ShowArray) return visit(string());
        for (const ArrayItem item : items())
            if (!item.isNumber()) visit(string(item));
    }

    // Do and BI
    PDXObjectRec& xobject() const { return section_->xobjects[instruction_.index]; }

    // Op::Path. The points are those written, so a rectangle has a corner and a size.
    PDPathRec& path() const { return section_->paths[instruction_.index]; }
    std::span<const Op> verbs() const { return {section_->verbs.data() + path().firstVerb, path().verbCount}; }
    const FixedPoint* points() const { return section_->points.data() + path().firstPoint; }

    // Calls `visit(Op, std::span<const FixedPoint>)` for each segment of a path until it answers false, and answers
    // whether it never did.
    template <class Visit>
    bool walkPath(Visit&& visit) const {
        const FixedPoint* next = points();
        for (const Op verb : verbs()) {
            const std::span<const FixedPoint> own(next, numbersOf(verb) / 2);
            if (!visit(verb, own)) return false;
            next += own.size();
        }
        return true;
    }

private:
    Section* section_;
    Section::Instruction instruction_;
};

class DisplayList {
public:
    struct Position {
        size_t section = 0;
        size_t instruction = 0;
    };

    // The section that the parser is filling.
    Section& tail() { return sections_.empty() ? startSection() : *sections_.back(); }
    Section& startSection();

    // Whether an element stands at `position`, which is moved on if it is at the end of a section.
    bool seek(Position& position) const {
        for (; position.section < sections_.size(); position = {position.section + 1, 0}) {
            if (position.instruction < sections_[position.section]->instructions.size()) return true;
            if (position.section + 1 == sections_.size()) break;
        }
        return false;
    }
    Position end() const {
        return sections_.empty() ? Position{} : Position{sections_.size() - 1, sections_.back()->instructions.size()};
    }
    Element at(Position position) const {
        Section& section = *sections_[position.section];
        return {section, section.instructions[position.instruction]};
    }

    // Calls `visit(Element)` for each element of a list that is whole.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (Position position; seek(position); ++position.instruction) visit(at(position));
    }

    // Frees the sections before that of `position`, and answers whether there were any.
    bool dropBefore(Position position);
    bool isWhole() const { return dropped_ == 0; }

    bool running = false;
    // The image XObjects that the list has used, by name.
    HashMap<KSAtom, Shared<PDImageRec>> images;
    // How many blocks of samples and lookup tables its images hold in memory.
    size_t imageBlocks = 0;

private:
    Vector<Owned<Section>> sections_;
    size_t dropped_ = 0;
};

}  // namespace vern::content
