// Collects operands, checks them against each operator as it comes, and writes the elements of a display list.
#pragma once

#include "content/list/display_list.h"
#include "content/parser/scanner.h"

namespace vern::content {

class Machine;

// An operator that raises the busy error has taken nothing from the operands, and may be given again.
class ListBuilder {
public:
    ListBuilder(Machine& machine, DisplayList& list) : machine_(machine), list_(list), section_(&list.tail()) {}

    Vector<uint8_t>& strings() { return section_->bytes; }

    void push(Token operand) {
        require(operands_.size() < kMaxOperands, GeneralError::LimitExceeded);
        operands_.push_back(operand);
    }
    void apply(Op op);
    void applyUnknown(const char* word);
    void addInlineImage(KSStm content);

    bool sectionIsFull() const;
    // Starts a new section, unless operands or an open path still refer to this one.
    bool tryToStartSection();
    void finish() { section_->shrink(); }

    int32_t xobjectCount() const { return xobjectCount_; }
    int32_t unknownCount() const { return unknownCount_; }

private:
    using Kind = Token::Kind;
    using Operands = std::span<const Token>;
    static constexpr size_t kMaxOperands = 8191;

    Operands top(size_t count) const;
    void pop(size_t count) { operands_.erase(operands_.end() - ptrdiff_t(count), operands_.end()); }
    Token take(Kind kind);

    void add(Op op, uint16_t word = 0, size_t index = 0) {
        section_->instructions.push_back({op, 0, word, uint32_t(index)});
    }
    Fixed toFixed(Token operand);
    void noteClamped();
    void noteProperties();
    void addWithNumbers(Op op, Operands numbers, uint16_t word = 0);
    void addPlain(Op op);
    void addAtLeast(Op op, Fixed least);
    void addInteger(Op op, int32_t most);
    void addFont();
    void addDash();
    void addColor(Op op);
    void addColorSpace(Op op);
    void addPatternColor(Op op);
    void addText(Op op);
    void addXObject(Op op, PDXObjectRec xobject);
    Vector<Token>::reverse_iterator innermostMark();
    void endArray();
    void endDictionary();
    void endCompatibility();

    void addSegment(Op op);
    void paint(uint8_t flags);

    Machine& machine_;
    DisplayList& list_;
    Section* section_;
    Vector<Token> operands_;

    PDPathRec path_;  // open while it has verbs
    bool pathInterrupted_ = false;

    int32_t compatibilityDepth_ = 0;
    int32_t xobjectCount_ = 0;
    int32_t unknownCount_ = 0;
    bool toldClamped_ = false;
};

}  // namespace vern::content
