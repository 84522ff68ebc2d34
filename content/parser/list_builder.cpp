/*
 * Turns the operands and operators of a content stream into the records of a display list.
 * Operands wait on one stack, together with marks for open arrays and dictionaries, until an
 * operator checks them and writes an instruction that points into the current section's side
 * vectors. Path segments gather in path_ instead, and become a single element when a painting
 * operator ends them. Since waiting operands and an open path hold positions in the current
 * section, a new section can start only when there are neither.
 */
#include "content/parser/list_builder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "content/images/image.h"
#include "content/machine.h"
#include "content/operators/color.h"
#include "content/optional_content.h"
#include "content/parser/patterns.h"
#include "objects/access.h"

namespace vern::content {
namespace {

constexpr size_t kSectionBytes = size_t(32) << 10;

// A path may fill 60 KB, at 2 bytes an operator and 4 a number: about 6,000 lines.
constexpr size_t kMaxPathBytes = size_t(60) << 10;
// With one point to a segment, 6,143 segments come to 61,430 bytes and pass; one more makes
// 61,440, which is refused because the total must stay below the limit.
constexpr size_t pathBytes(size_t verbs, size_t points) { return 2 * verbs + 8 * points; }

// Operators that are known but left out, and so not called unknown. A shading is painted by sh, which the shading
// resources tell a host of that asks. Marked content changes nothing drawn: a tagged document has it on every page.
// The end of a dictionary that none began is passed over too.
constexpr std::string_view kPassedOver[] = {"sh", "BMC", "BDC", "EMC", "MP", "DP", ">>"};

// Words that are values, not operators, inside an array or a dictionary.
constexpr std::string_view kValueWords[] = {"true", "false", "null"};

// Relies on the order of Token::Kind: a kind placed between these two would count as a mark.
bool isMark(Token token) { return token.kind >= Token::Kind::ArrayMark && token.kind <= Token::Kind::DictionaryMark; }

}  // namespace

// An integer is kept to 16 bits, a real to what Fixed can hold. A real that was larger still was saturated as it was
// read, and so is clamped here too.
Fixed ListBuilder::toFixed(Token operand) {
    constexpr Fixed kMostReal = 0x7F9BFFFE;
    if (operand.kind == Kind::Real) {
        const Fixed kept = std::clamp(operand.value, -kMostReal, kMostReal);
        if (kept != operand.value) [[unlikely]]
            noteClamped();
        return kept;
    }
    require(operand.kind == Kind::Integer, ContentError::WrongOperandType);
    // Clamping first keeps the product below within a Fixed: 40000 becomes 32767, and is noted,
    // instead of overflowing.
    const int32_t kept = std::clamp<int32_t>(operand.value, INT16_MIN, INT16_MAX);
    if (kept != operand.value) [[unlikely]]
        noteClamped();
    return kept * kFixedOne;
}

// Once for each list: the document's log keeps only the first anyway.
[[gnu::cold]] void ListBuilder::noteClamped() {
    if (std::exchange(toldClamped_, true)) return;
    machine_.tell(ContentError::NumberClamped);
}

void ListBuilder::apply(Op op) {
    switch (op) {
    case Op::MoveTo:
    case Op::LineTo:
    case Op::CurveTo:
    case Op::CurveToV:
    case Op::CurveToY:
    case Op::ClosePath:
    case Op::Rectangle: return addSegment(op);
    case Op::Fill: return paint(kPaintFill);
    case Op::CloseFill: return paint(kPaintClose | kPaintFill);
    case Op::EOFill: return paint(kPaintEOFill);
    case Op::Stroke: return paint(kPaintStroke);
    case Op::CloseStroke: return paint(kPaintClose | kPaintStroke);
    case Op::FillStroke: return paint(kPaintFill | kPaintStroke);
    case Op::EOFillStroke: return paint(kPaintEOFill | kPaintStroke);
    case Op::CloseFillStroke: return paint(kPaintClose | kPaintFill | kPaintStroke);
    case Op::CloseEOFillStroke: return paint(kPaintClose | kPaintEOFill | kPaintStroke);
    case Op::EndPath: return paint(kPaintNothing);
    // Clipping writes no element. Its flag waits on the operand stack until the next painting
    // operator takes it in paint(), so Clip and then EndPath on an open path give one element with
    // both flags. While it waits, no new section can start.
    case Op::Clip: return push({Kind::Clip, 0, kPaintClip});
    case Op::EOClip: return push({Kind::Clip, 0, kPaintEOClip});

    case Op::LineWidth:
    case Op::Flatness: return addAtLeast(op, 0);
    case Op::MiterLimit: return addAtLeast(op, kFixedOne);
    case Op::LineJoin:
    case Op::LineCap: return addInteger(op, 2);
    case Op::Dash: return addDash();
    case Op::Intent:
    case Op::ExtGState: return add(op, KSAtom(take(Kind::Name).value));

    case Op::FillGray:
    case Op::StrokeGray:
    case Op::FillRGB:
    case Op::StrokeRGB:
    case Op::FillCMYK:
    case Op::StrokeCMYK:
    case Op::FillColor:
    case Op::StrokeColor: return addColor(op);
    case Op::FillSpace:
    case Op::StrokeSpace: return addColorSpace(op);
    case Op::FillPattern:
    case Op::StrokePattern: return addPatternColor(op);

    case Op::Font: return addFont();
    case Op::RenderMode: return addInteger(op, 9);
    case Op::Show:
    case Op::ShowArray:
    case Op::NextLineShow:
    case Op::NextLineShowSpaced: return addText(op);

    case Op::XObject: return addXObject(op, {.name = KSAtom(take(Kind::Name).value)});
    case Op::PostScript: {
        const Token string = take(Kind::String);
        return add(op, string.length, size_t(string.value));
    }

    case Op::BeginArray: return push({Kind::ArrayMark});
    case Op::EndArray: return endArray();
    case Op::BeginCompatibility: compatibilityDepth_ = saturatingAdd(compatibilityDepth_, 1); return;
    case Op::EndCompatibility: return endCompatibility();
    default: return addPlain(op);
    }
}

void ListBuilder::applyUnknown(const char* word) {
    const std::string_view spelling(word);
    if (spelling == "<<") return push({Kind::DictionaryMark});
    // Any open mark counts here, not just a dictionary's. A ">>" inside an array therefore reaches
    // endDictionary, which raises because the innermost mark is the wrong kind.
    const bool isInside = innermostMark() != operands_.rend();
    if (spelling == ">>" && isInside) return endDictionary();
    if (isInside && std::ranges::find(kValueWords, spelling) != std::end(kValueWords)) return push({Kind::Object});

    const bool isPassedOver = std::ranges::find(kPassedOver, spelling) != std::end(kPassedOver);
    // Has to run before the operands are cleared below, as it reads the last two.
    if (spelling == "BDC") noteProperties();
    // Between BX and EX unknown words are neither counted nor told. Elsewhere each is counted, but
    // only the first is told by name.
    if (compatibilityDepth_ == 0 && !isPassedOver) {
        if (unknownCount_ == 0) machine_.tell(ContentError::UnrecognizedOperator, word);
        unknownCount_ = saturatingAdd(unknownCount_, 1);
    }
    // Clearing first also drops a waiting Clip, so an open path is then written with no painting
    // or clipping flags.
    operands_.clear();
    paint(0);
}

// Marked content is drawn whatever its properties say, though a layer that the document hides is not meant to be.
void ListBuilder::noteProperties() {
    if (operands_.size() < 2) return;
    const Operands operands = top(2);
    // Two names, as in "/OC /MC0 BDC", are passed on. A dictionary written in place has become a
    // plain Object by now, and is ignored.
    if (operands[0].kind == Kind::Name && operands[1].kind == Kind::Name)
        noteMarkedContent(machine_, KSAtom(operands[0].value), KSAtom(operands[1].value));
}

bool ListBuilder::sectionIsFull() const { return section_->byteSize() >= kSectionBytes; }

bool ListBuilder::tryToStartSection() {
    // String and array operands hold offsets into this section's vectors, as do path_'s firstVerb
    // and firstPoint, and would read the wrong section after a switch. On false nothing changes,
    // and the section may grow past its usual size.
    if (!operands_.empty() || path_.verbCount != 0) return false;
    section_ = &list_.startSection();
    return true;
}

// ---- Operands. Those that an operator does not want stay for the next.

ListBuilder::Operands ListBuilder::top(size_t count) const {
    require(operands_.size() >= count, ContentError::TooFewOperands);
    // The span looks straight into operands_, so it is good only until the next push or pop.
    // Callers finish reading it before they pop.
    return Operands(operands_).last(count);
}

Token ListBuilder::take(Kind kind) {
    const Token operand = top(1)[0];
    require(operand.kind == kind, ContentError::WrongOperandType);
    operands_.pop_back();
    return operand;
}

Vector<Token>::reverse_iterator ListBuilder::innermostMark() {
    return std::find_if(operands_.rbegin(), operands_.rend(), isMark);
}

// An array of numbers and strings is kept for TJ and d, which check it further. Any other array is a place holder.
void ListBuilder::endArray() {
    const auto mark = innermostMark();
    require(mark != operands_.rend() && mark->kind == Kind::ArrayMark, ContentError::WrongOperandType);

    // Counting back from the top gives the items above the mark: for "[ 1 (a) 2 ]" that is 3. The
    // three are popped, and the array token then replaces the mark itself.
    const auto count = size_t(mark - operands_.rbegin());
    const size_t first = section_->items.size();
    // The count fits 16 bits because the stack holds at most 8,191 tokens.
    Token array{Kind::Array, uint16_t(count), int32_t(first)};
    for (const Token item : top(count)) {
        if (item.kind == Kind::String) {
            // A string item is an offset and a length into the section's bytes. A number puts
            // kNumber in the place of the length, which is how the two are told apart later.
            section_->items.push_back({item.value, item.length});
        } else if (item.kind <= Kind::Real) {
            section_->items.push_back({toFixed(item), ArrayItem::kNumber});
        } else {
            // One item of another kind, such as a nested array, spoils the whole array, so the
            // items already copied are taken back out.
            section_->items.resize(first);
            array = {Kind::Object};
            break;
        }
    }
    pop(count);
    operands_.back() = array;
    // This matters only while a path is open, when paint() will refuse it. An array that comes
    // before a path does no harm, as the path's first segment clears the flag.
    pathInterrupted_ = true;
}

// The library reads no dictionary in a content stream but an inline image's, which has its own reader, so the entries
// are dropped.
void ListBuilder::endDictionary() {
    // The caller must already know that a mark is open, since the result is used without a test
    // for the end.
    const auto mark = innermostMark();
    require(mark->kind == Kind::DictionaryMark, ContentError::WrongOperandType);
    pop(size_t(mark - operands_.rbegin()));
    operands_.back() = {Kind::Object};
}

void ListBuilder::endCompatibility() {
    if (compatibilityDepth_ == 0) return machine_.syntaxError(ContentError::UnmatchedEX);
    --compatibilityDepth_;
}

// ---- Elements

void ListBuilder::addWithNumbers(Op op, Operands numbers, uint16_t word) {
    const auto first = uint32_t(section_->numbers.size());
    for (const Token number : numbers) section_->numbers.push_back(toFixed(number));
    // Pushed last, so if toFixed raises on an operand that is no number, no instruction refers to
    // the values stored so far. The count stops at 255 even when more numbers were stored.
    section_->instructions.push_back({op, saturate<uint8_t>(int64_t(numbers.size())), word, first});
}

void ListBuilder::addPlain(Op op) {
    addWithNumbers(op, top(numbersOf(op)));
    pop(numbersOf(op));
}

void ListBuilder::addAtLeast(Op op, Fixed least) {
    // Only looks at the operand; addPlain then converts and pops it.
    require(toFixed(top(1)[0]) >= least, ContentError::NumberOutOfRange);
    addPlain(op);
}

void ListBuilder::addInteger(Op op, int32_t most) {
    // Only an integer token will do, so a real 1.0 is refused. The operand is gone from the stack
    // even if the range check then fails.
    const int32_t value = take(Kind::Integer).value;
    require(value >= 0 && value <= most, ContentError::IntegerOutOfRange);
    add(op, uint16_t(value));
}

void ListBuilder::addFont() {
    const Operands operands = top(2);
    require(operands[0].kind == Kind::Name, ContentError::WrongOperandType);
    // For "/F1 12 Tf" the name goes in the instruction's word and 12 in the numbers.
    addWithNumbers(Op::Font, operands.last(1), KSAtom(operands[0].value));
    pop(2);
}

void ListBuilder::addDash() {
    const Token array = top(2)[0];
    require(array.kind == Kind::Array, ContentError::WrongOperandType);
    // This limit must also keep the length plus one within the instruction's 8-bit count.
    require(array.length <= PDGState::kMaxDashes, ContentError::ArrayTooLong);

    const auto first = uint32_t(section_->numbers.size());
    // An empty array is valid and means a solid line. Otherwise at least one entry must be above
    // zero: [0 3] passes, but [0 0] is refused, as its pattern would never advance.
    bool hasLength = array.length == 0;
    for (const ArrayItem item : std::span(section_->items).subspan(size_t(array.value), array.length)) {
        require(item.isNumber() && item.value >= 0, ContentError::BadDashArray);
        hasLength |= item.value > 0;
        section_->numbers.push_back(item.value);
    }
    require(hasLength, ContentError::BadDashArray);

    const Fixed phase = toFixed(operands_.back());
    require(phase != kFixedMin, ContentError::NumberOutOfRange);
    section_->numbers.push_back(phase);
    // The phase is stored after the dashes and counted with them: "[3 2] 1 d" stores 3, 2, 1 with
    // a count of 3.
    section_->instructions.push_back({Op::Dash, uint8_t(array.length + 1), 0, first});
    pop(2);
}

// Too many components are told where the colour is set, which knows what the space takes.
void ListBuilder::addColor(Op op) {
    addWithNumbers(op, operands_);
    operands_.clear();
}

void ListBuilder::addColorSpace(Op op) {
    require(!operands_.empty(), ContentError::NoColorSpaceOperand);
    require(operands_.size() == 1, ContentError::TooManyColorOperands);
    require(operands_[0].kind == Kind::Name, ContentError::WrongOperandType);

    const auto name = KSAtom(operands_[0].value);
    // A family name needs no resource, so the resources are searched only for other names.
    if (namesFamily(name) || !objects::isNull(machine_.resources.find("ColorSpace"_atom, name))) {
        add(op, name);
    } else {
        // No instruction is written, so the colour space set before stays in force. The operand is
        // still used up.
        machine_.tell(ContentError::ColorSpaceNotFound, KSAtomGetString(name));
    }
    operands_.clear();
}

void ListBuilder::addPatternColor(Op op) {
    if (operands_.empty()) machine_.syntaxError(ContentError::TooFewOperands);
    const bool named = !operands_.empty() && operands_.back().kind == Kind::Name;
    // `named` counts as 0 or 1 here: "0.5 /P1" leaves one component and "/P1" alone leaves none.
    const Operands components = Operands(operands_).first(operands_.size() - named);

    KSAtom pattern = named ? KSAtom(operands_.back().value) : KSAtomNull;
    // Parsed before anything is written or removed, so the operator can be given again with the
    // same operands if this raises. A pattern that fails to parse becomes KSAtomNull, and the
    // instruction is still written.
    if (named && !PDPatternParse(machine_, pattern)) pattern = KSAtomNull;
    addWithNumbers(op, components, pattern);
    operands_.clear();
}

void ListBuilder::addText(Op op) {
    const bool isArray = op == Op::ShowArray;
    const uint8_t spacings = op == Op::NextLineShowSpaced ? 2 : 0;
    const Operands operands = top(spacings + 1);
    const Token shown = operands.back();
    require(shown.kind == (isArray ? Kind::Array : Kind::String), ContentError::WrongOperandType);

    const auto index = uint32_t(section_->texts.size());
    // `first` is a byte offset for a string but an index into items for an array. firstNumber is
    // read before the spacings are stored below, so it points at the first of them.
    section_->texts.push_back({.first = uint32_t(shown.value),
                               .firstNumber = uint32_t(section_->numbers.size()),
                               .length = shown.length,
                               .drawnLength = isArray ? uint16_t(0) : shown.length});
    for (const Token spacing : operands.first(spacings)) section_->numbers.push_back(toFixed(spacing));
    section_->instructions.push_back({op, spacings, 0, index});
    pop(operands.size());
    pathInterrupted_ = true;
}

void ListBuilder::addInlineImage(KSStm content) {
    // The image is read while the arguments are being made, so if that raises, no XObject record
    // or instruction has been added.
    addXObject(Op::InlineImage, {.subtype = "Image"_atom, .image = PDOpBI(machine_, content, list_)});
}

void ListBuilder::addXObject(Op op, PDXObjectRec xobject) {
    section_->xobjects.push_back(std::move(xobject));
    add(op, 0, section_->xobjects.size() - 1);
    // Inline images share the records but stay out of this count.
    if (op == Op::XObject) xobjectCount_ = saturatingAdd(xobjectCount_, 1);
    pathInterrupted_ = true;
}

// ---- Paths

void ListBuilder::addSegment(Op op) {
    const Operands numbers = top(numbersOf(op));
    Vector<FixedPoint>& points = section_->points;
    // No verbs means no open path, so the first segment fixes where this path begins in the
    // section's vectors.
    if (path_.verbCount == 0) {
        path_.firstVerb = uint32_t(section_->verbs.size());
        path_.firstPoint = uint32_t(points.size());
        pathInterrupted_ = false;
    }
    // Numbers go in as pairs, so an operator's count must be even. A rectangle's width and height
    // are stored as if they were a second point.
    for (size_t index = 0; index < numbers.size(); index += 2)
        points.push_back({toFixed(numbers[index]), toFixed(numbers[index + 1])});
    section_->verbs.push_back(op);
    pop(numbers.size());
    require(pathBytes(++path_.verbCount, points.size() - path_.firstPoint) < kMaxPathBytes,
            GeneralError::LimitExceeded);
}

// Ends the path that is being built, and writes it as one element with its painting flags.
void ListBuilder::paint(uint8_t flags) {
    // Taken before the test for an empty path, so a clip with no path is dropped rather than left
    // for a later one.
    if (!operands_.empty() && operands_.back().kind == Kind::Clip) flags |= uint8_t(take(Kind::Clip).value);
    if (path_.verbCount == 0) return;
    require(!pathInterrupted_, ContentError::BadPath);

    path_.paint = flags;
    // Leaves path_ empty, so the next segment opens a new path.
    section_->paths.push_back(std::exchange(path_, {}));
    add(Op::Path, 0, section_->paths.size() - 1);
}

}  // namespace vern::content
